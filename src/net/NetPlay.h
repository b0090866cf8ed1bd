#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

#include "heroinput/InputEvent.h"
#include "heroinput/StepInputs.h"
#include "net/GameHistory.h"
#include "net/HashCheck.h"
#include "net/Link.h"
#include "net/Message.h"
#include "net/TimeSync.h"
#include "rollback/Rollback.h"

// One machine's side of a network game, over the rollback of any deterministic
// simulation `Sim` that is a value offering
//   void step(const StepInputs&);        one step, both heroes' inputs at its start
//   std::uint64_t hash() const;
// Local inputs run `inputDelay` steps late and go out to the partner; the partner's
// come in and put right what was guessed. The machine keeps its own time, a little
// slower while it leads, and the final hashes of both games are compared.
template <class Sim>
class NetPlay {
public:
    struct Settings {
        // 0: this machine steers hero 1 (the host), 1: hero 2.
        int localHero = 0;
        int inputDelay = 2;
        // Far below Message::kMaxOffset: an Inputs message's ack lies within it of its step.
        int window = 12;
        // Steps between two hashes compared with the partner's.
        int hashInterval = 30;
        // The game goes on from its history: catchUp() comes first, before anything else.
        bool resuming = false;
    };
    // Told after every step is run; `fresh` is false when it runs again after a correction.
    std::function<void(std::uint32_t step, bool fresh)> afterStep;

    NetPlay(Sim& sim, Link& link, const Settings& settings)
        : sim(sim), link(link), settings(settings), remote(1 - settings.localHero),
          rolling(sim, settings.window, true, 2 * settings.window), hashes(settings.hashInterval) {
        hashes.computed(0, sim.hash());
        pending.reserve(Message::kMaxEventsPerStep);
        rolling.afterStep = [this](std::uint32_t step, bool fresh) {
            if (hashes.due(step + 1)) hashes.computed(step + 1, this->sim.hash());
            if (this->afterStep) this->afterStep(step, fresh);
        };
        if (!settings.resuming) startLocal();
    }

    // The game so far, from the host: every step of it runs now, at once, and the
    // game goes on from its end on both machines, as at a game's start. Its hashes
    // were compared when they were played.
    void catchUp(const GameHistory& past) {
        for (std::uint32_t s = 0; s < past.steps(); ++s) rolling.inputs().tellBoth(past.at(s));
        rolling.settleAt(past.steps());
        hashes.settled(past.steps());
        partnerHas = sentEnd = past.steps();
        startLocal();
    }

    // An input of the local player, taken by the next step sealed.
    void addLocal(InputEvent event) { pending.push_back(event); }

    // A message from the partner; kinds other than Inputs and Hash are not the game's.
    // Only steps near the present count: the partner cannot have confirmed a step past
    // our own inputs, nor run further than the window past them, and a step number from
    // far away would otherwise fill the hashes waiting or stop the time keeping.
    void receive(const Message& message) {
        if (message.kind == Message::kHash) {
            if (message.step <= localEnd()) hashes.partner(message.step, message.hash);
            return;
        }
        if (message.kind != Message::kInputs) return;
        const std::uint32_t step = rolling.step();
        const bool near = message.step <= localEnd() + static_cast<std::uint32_t>(settings.window) &&
                          message.step + static_cast<std::uint32_t>(Message::kMaxOffset) >= step;
        if (near) {
            sync.heard(step, message.step, message.advantage);
            noteRoom(message);
        }
        take(message);
    }

    // `seconds` of the machine's time passed: corrects what was predicted wrong, runs
    // the steps that are due (fewer while this machine leads) and tells the partner.
    void advance(double seconds) {
        if (!hashes.mismatch()) {
            rolling.correct();
            run(seconds);
        }
        send();
    }

    // Runs no new step: puts right what was predicted wrong and keeps telling the
    // partner what it still lacks.
    void hold() {
        // Nothing is to run, so nothing waits for the partner.
        stalled = false;
        if (!hashes.mismatch()) rolling.correct();
        send();
    }

    // The game is over here: every local input the partner may still lack goes out
    // on the reliable channel, so the partner can finish even once nothing is sent.
    void flush() {
        for (std::uint32_t first = partnerHas; first < localEnd(); first += Message::kMaxSteps) {
            fill(outgoing, first);
            outgoing.step = rolling.step();
            outgoing.advantage = 0;
            link.send(outgoing, true);
        }
    }

    // Puts the game back to its last step known on both machines.
    void rewindToConfirmed() { rolling.rewindToConfirmed(); }
    // Puts the game at a step known on both machines, where the partner kept it. The
    // states of twice the window's steps are kept for it: the partner's step lies
    // within the window and the line's delay of ours.
    bool settleAt(std::uint32_t step) { return rolling.settleAt(step); }

    std::uint32_t step() const { return rolling.step(); }
    // Held at the window's edge until the partner's inputs come.
    bool waiting() const { return stalled; }
    std::uint32_t confirmedSteps() const { return rolling.confirmedSteps(); }
    const StepInputs& inputsAt(std::uint32_t step) const { return rolling.inputsAt(step); }

    // The two machines' games came apart: nothing runs any more.
    bool desynced() const { return hashes.mismatch(); }
    std::uint32_t desyncStep() const { return hashes.mismatchStep(); }
    const HashCheck& hashCheck() const { return hashes; }
    // Corrections made and steps run again for them, for tests and measurements.
    int rollbacks() const { return rolling.rollbacks(); }
    long long stepsRunAgain() const { return rolling.stepsRunAgain(); }

private:
    // The first steps come before any local input can: they are empty on both machines.
    void startLocal() {
        for (int s = 0; s < settings.inputDelay; ++s) rolling.tell(settings.localHero, nullptr, 0);
    }

    std::uint32_t localEnd() const { return rolling.inputs().known(settings.localHero); }
    std::uint32_t remoteEnd() const { return rolling.inputs().known(remote); }

    void run(double seconds) {
        time += seconds * sync.rate();
        stalled = false;
        while (time >= StepInputs::kSeconds) {
            if (!rolling.mayRun()) {
                stalled = true;
                // No time is banked while waiting: the game goes on at its pace, not in a rush.
                time = StepInputs::kSeconds;
                break;
            }
            time -= StepInputs::kSeconds;
            seal();
            rolling.run();
        }
    }

    // Seals the local inputs of the step `inputDelay` ahead: what was added since the
    // last seal, up to the most one step carries; the rest waits, in order.
    void seal() {
        const std::size_t taken = std::min<std::size_t>(pending.size(), Message::kMaxEventsPerStep);
        rolling.tell(settings.localHero, pending.data(), taken);
        pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(taken));
    }

    // The partner's inputs from an Inputs message. Steps already known, or past a gap,
    // are ignored; an honest partner is never far ahead of the local steps, and a
    // hostile one may not make the history grow without end.
    void take(const Message& message) {
        partnerHas = std::max(partnerHas, std::min(message.ack, localEnd()));
        std::size_t at = 0;
        for (std::size_t i = 0; i < message.counts.size(); ++i) {
            const std::uint32_t step = message.first + static_cast<std::uint32_t>(i);
            const int n = message.counts[i];
            if (at + n > message.events.size()) break;
            if (step == remoteEnd() && step < localEnd() + kMaxLead) rolling.tell(remote, message.events.data() + at, n);
            at += n;
        }
    }

    // An Inputs message with the local steps from `first` on.
    void fill(Message& message, std::uint32_t first) const {
        message.kind = Message::kInputs;
        message.ack = remoteEnd();
        message.first = first;
        message.counts.clear();
        message.events.clear();
        const std::uint32_t last = std::min<std::uint32_t>(localEnd(), first + Message::kMaxSteps);
        for (std::uint32_t step = first; step < last; ++step) {
            std::uint8_t count = 0;
            for (const StepInputs::Input& input : rolling.inputsAt(step).inputs) {
                if (input.hero != settings.localHero) continue;
                message.events.push_back(input.event);
                ++count;
            }
            message.counts.push_back(count);
        }
    }

    bool localInputsSince(std::uint32_t first) const {
        for (std::uint32_t step = first; step < localEnd(); ++step)
            for (const StepInputs::Input& input : rolling.inputsAt(step).inputs)
                if (input.hero == settings.localHero) return true;
        return false;
    }

    // How far the partner could still run on the local steps it had when it sent
    // this. Taken over a number of messages, with the frames our messages wait for on
    // average added back, the rest is how long the line takes: a lost message does not
    // shorten it, as a least room would.
    void noteRoom(const Message& message) {
        roomHeard += static_cast<long long>(message.ack) + settings.window - message.step;
        if (++messagesHeard < kRoomMessages) return;
        const long long line = kRoomMessages * (settings.window + settings.inputDelay) - roomHeard -
                               kRoomMessages * (quietFrames - 1) / 2;
        // A line near the limit keeps what it has: jitter would otherwise swap the two.
        if (2 * line <= kRoomMessages * (2 * kLongestLineForLongQuiet - 1)) quietFrames = kLongQuietFrames;
        else if (line > kRoomMessages * kLongestLineForLongQuiet) quietFrames = kQuietFrames;
        roomHeard = 0;
        messagesHeard = 0;
    }

    // A new local input goes out at once; without one, every second frame is soon
    // enough to tell the partner its steps hold nothing, well within its window, and
    // every third while the line is short. A hash rides in the same datagram.
    void send() {
        finals.clear();
        hashes.confirm(rolling.confirmedSteps(), finals);
        ++framesUnsent;
        if (framesUnsent >= quietFrames || !finals.empty() || localInputsSince(sentEnd)) {
            fill(outgoing, partnerHas);
            outgoing.step = rolling.step();
            outgoing.advantage = sync.advantage(rolling.step());
            link.send(outgoing, false);
            framesUnsent = 0;
            sentEnd = localEnd();
        }
        for (const auto& [step, hash] : finals) {
            hashMessage.kind = Message::kHash;
            hashMessage.step = step;
            hashMessage.hash = hash;
            link.send(hashMessage, true);
        }
    }

    // Frames between two Inputs messages when the local player gives no new input.
    static constexpr int kQuietFrames = 2;
    // Every third frame while the line takes at most this many steps (from half a step
    // under it): a lost message then leaves the partner's window short by twice the
    // gap, and still 3 steps to spare.
    static constexpr int kLongQuietFrames = 3;
    static constexpr long long kLongestLineForLongQuiet = 5;
    // Messages over which the line is measured.
    static constexpr long long kRoomMessages = 30;
    static constexpr std::uint32_t kMaxLead = 2 * Message::kMaxSteps;

    Sim& sim;
    Link& link;
    const Settings settings;
    const int remote;
    Rollback<Sim> rolling;
    HashCheck hashes;
    TimeSync sync;
    std::vector<InputEvent> pending;
    double time = 0.0;
    bool stalled = false;
    // The partner has every local step before this.
    std::uint32_t partnerHas = 0;
    // Frames since the last Inputs message, and the local steps sealed when it left.
    int framesUnsent = 0;
    std::uint32_t sentEnd = 0;
    int quietFrames = kQuietFrames;
    // The partner's room summed over the messages heard since the line was last measured.
    long long roomHeard = 0;
    long long messagesHeard = 0;
    // Kept to reuse their storage.
    Message outgoing;
    Message hashMessage;
    HashCheck::Hashes finals;
};
