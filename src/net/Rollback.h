#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "heroinput/InputEvent.h"
#include "heroinput/StepInputs.h"
#include "net/HashCheck.h"
#include "net/InputLedger.h"
#include "net/Link.h"
#include "net/Message.h"
#include "net/TimeSync.h"
#include "replay/Replay.h"

// One machine's side of a network game with rollback, over any deterministic
// simulation `Sim` that is a value (a copy put back gives the same future) offering
//   void step(const StepInputs&);        one step, both heroes' inputs at its start
//   std::uint64_t hash() const;
// Local inputs run `inputDelay` steps late; the partner's inputs are predicted empty
// until they arrive. When a step turns out predicted wrong, the state of that step
// is restored and every step since run again, within the same call. At most
// `window` steps are run past the partner's last known input; then the game waits.
template <class Sim>
class Rollback {
public:
    struct Settings {
        // 0: this machine steers hero 1 (the host), 1: hero 2.
        int localHero = 0;
        int inputDelay = 2;
        // Far below Message::kMaxOffset: an Inputs message's ack lies within it of its step.
        int window = 12;
        // Steps between two hashes compared with the partner's.
        int hashInterval = 30;
    };
    static constexpr double kStepSeconds = 1.0 / 60.0;

    // Told before and after every step is run; `fresh` is false when the step runs
    // again after a correction: its sounds and effects were given the first time.
    std::function<void(std::uint32_t step, bool fresh)> beforeStep;
    std::function<void(std::uint32_t step, bool fresh)> afterStep;

    Rollback(Sim& sim, Link& link, const Settings& settings)
        : sim(sim), link(link), settings(settings), ledger(settings.localHero, settings.inputDelay),
          hashes(settings.hashInterval), snapshots(static_cast<std::size_t>(settings.window) + 2) {
        hashes.computed(0, sim.hash());
    }

    // An input of the local player, taken on the next step sealed.
    void addLocal(InputEvent event) { ledger.addLocal(event); }

    // A message from the partner; kinds other than Inputs and Hash are not the game's.
    void receive(const Message& message) {
        if (message.kind == Message::kHash) {
            hashes.partner(message.step, message.hash);
            return;
        }
        if (message.kind != Message::kInputs) return;
        sync.heard(current, message.step, message.advantage);
        const std::uint32_t wrong = ledger.receive(message);
        if (wrong < current && wrong < rollbackTo) rollbackTo = wrong;
    }

    // `seconds` of the machine's time passed: corrects what was predicted wrong, runs
    // the steps that are due (fewer while this machine leads) and tells the partner.
    void advance(double seconds) {
        if (!hashes.mismatch()) {
            correct();
            run(seconds);
        }
        send();
    }

    // Runs no new step: puts right what was predicted wrong and keeps telling the
    // partner what it still lacks.
    void hold() {
        // Nothing is to run, so nothing waits for the partner.
        stalled = false;
        if (!hashes.mismatch()) correct();
        send();
    }

    // The game is over here: every local input the partner may still lack goes out
    // on the reliable channel, so the partner can finish even once nothing is sent
    // any more.
    void flush() {
        for (std::uint32_t first = ledger.partnerEnd(); first < ledger.localEnd(); first += Message::kMaxSteps) {
            ledger.fill(outgoing, first);
            outgoing.step = current;
            outgoing.advantage = 0;
            link.send(outgoing, true);
        }
    }

    // Puts the game back to its last confirmed step, which depends on no guess:
    // for a game cut short, kept as both machines knew it.
    void rewindToConfirmed() {
        correct();
        const std::uint32_t to = confirmedSteps();
        if (to >= current) return;
        const Saved& saved = snapshots[slot(to)];
        if (saved.step != to || !saved.state) return;
        sim = *saved.state;
        current = to;
    }

    // The next step to run.
    std::uint32_t step() const { return current; }
    // Held at the window's edge until the partner's inputs come.
    bool waiting() const { return stalled; }
    // Steps both machines' inputs are known for and that have run: they are final.
    std::uint32_t confirmedSteps() const { return std::min(ledger.confirmedEnd(), current); }
    const StepInputs& inputsAt(std::uint32_t step) const { return ledger.at(step); }
    // The confirmed steps' inputs as a replay keeps them, the same on both machines.
    std::vector<Replay::Input> confirmedInputs() const {
        std::vector<Replay::Input> inputs;
        for (std::uint32_t s = 0; s < confirmedSteps(); ++s)
            for (const StepInputs::Input& input : ledger.at(s).inputs)
                inputs.push_back({static_cast<int>(s), input.hero, input.event});
        return inputs;
    }

    // The two machines' games came apart: nothing runs any more.
    bool desynced() const { return hashes.mismatch(); }
    std::uint32_t desyncStep() const { return hashes.mismatchStep(); }
    const HashCheck& hashCheck() const { return hashes; }
    const TimeSync& timeSync() const { return sync; }
    // Corrections made and steps run again for them, for tests and measurements.
    int rollbacks() const { return corrections; }
    long long stepsRunAgain() const { return resimulated; }

private:
    void correct() {
        const std::uint32_t from = rollbackTo;
        rollbackTo = kNoRollback;
        if (from >= current) return;
        // A step predicted wrong is never older than the window, so its state is
        // still kept; were it not, the hashes would tell.
        const Saved& saved = snapshots[slot(from)];
        if (saved.step != from || !saved.state) return;
        sim = *saved.state;
        ++corrections;
        for (std::uint32_t s = from; s < current; ++s) {
            simulate(s, false);
            ++resimulated;
        }
    }

    void run(double seconds) {
        time += seconds * sync.rate();
        stalled = false;
        while (time >= kStepSeconds) {
            if (current >= ledger.remoteEnd() + static_cast<std::uint32_t>(settings.window)) {
                stalled = true;
                // No time is banked while waiting: the game goes on at its pace, not in a rush.
                time = kStepSeconds;
                break;
            }
            time -= kStepSeconds;
            ledger.sealLocal(current + static_cast<std::uint32_t>(settings.inputDelay));
            simulate(current, true);
            ++current;
        }
    }

    // Runs `step` from the state at its start, keeping that state while it may be
    // needed again and the state's hash where one is due.
    void simulate(std::uint32_t step, bool fresh) {
        if (step >= ledger.remoteEnd()) {
            Saved& saved = snapshots[slot(step)];
            saved.step = step;
            // Assigned over the kept copy, whose storage it may reuse.
            if (saved.state) *saved.state = sim;
            else saved.state.emplace(sim);
        }
        if (beforeStep) beforeStep(step, fresh);
        sim.step(ledger.at(step));
        if (afterStep) afterStep(step, fresh);
        if (hashes.due(step + 1)) hashes.computed(step + 1, sim.hash());
    }

    // A new local input goes out at once; without one, every second frame is soon
    // enough to tell the partner its steps hold nothing, well within its window.
    void send() {
        ++framesUnsent;
        if (framesUnsent >= kQuietFrames || ledger.localInputsIn(sentEnd, ledger.localEnd())) {
            ledger.fill(outgoing);
            outgoing.step = current;
            outgoing.advantage = sync.advantage(current);
            link.send(outgoing, false);
            framesUnsent = 0;
            sentEnd = ledger.localEnd();
        }
        finals.clear();
        hashes.confirm(confirmedSteps(), finals);
        for (const auto& [step, hash] : finals) {
            hashMessage.kind = Message::kHash;
            hashMessage.step = step;
            hashMessage.hash = hash;
            link.send(hashMessage, true);
        }
    }

    std::size_t slot(std::uint32_t step) const { return step % snapshots.size(); }

    static constexpr std::uint32_t kNoRollback = 0xFFFFFFFFu;
    // Frames between two Inputs messages when the local player gives no new input.
    static constexpr int kQuietFrames = 2;
    // The state at the start of a step that may still have to run again.
    struct Saved {
        std::uint32_t step = kNoRollback;
        std::optional<Sim> state;
    };

    Sim& sim;
    Link& link;
    const Settings settings;
    InputLedger ledger;
    HashCheck hashes;
    TimeSync sync;
    std::vector<Saved> snapshots;
    std::uint32_t current = 0;
    std::uint32_t rollbackTo = kNoRollback;
    double time = 0.0;
    bool stalled = false;
    int corrections = 0;
    long long resimulated = 0;
    // Frames since the last Inputs message, and the local steps sealed when it left.
    int framesUnsent = 0;
    std::uint32_t sentEnd = 0;
    // Kept to reuse their storage.
    Message outgoing;
    Message hashMessage;
    HashCheck::Hashes finals;
};
