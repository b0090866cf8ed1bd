#include "session/WatchSession.h"

#include <algorithm>
#include <vector>

#include "net/Connection.h"
#include "net/Message.h"

WatchSession::WatchSession(Connection& connection) : Session(nobody, nobody), connection(connection) {}

unsigned WatchSession::seed() {
    // The game starts at its Resume; anything before it is an earlier game's.
    std::vector<Message>& messages = connection.gameMessages();
    const auto resume = std::find_if(messages.begin(), messages.end(),
                                     [](const Message& m) { return m.kind == Message::kResume; });
    resumedAt = 0;
    if (resume == messages.end()) return connection.seed();
    const unsigned seed = resume->seed;
    resumedAt = resume->step;
    messages.erase(messages.begin(), resume + 1);
    return seed;
}

void WatchSession::started(double now) {
    history.clear();
    over = false;
    hostKept = keptSteps = 0;
    lastTime = now;
    due = 0.0;
    filling = true;
    dryFor = 0.0;
}

bool WatchSession::take() {
    std::vector<Message>& messages = connection.gameMessages();
    std::size_t used = 0;
    bool followed = true;
    for (; used < messages.size() && !over && followed; ++used) {
        const Message& message = messages[used];
        if (message.kind == Message::kPast) {
            followed = history.take(message);
        } else if (message.kind == Message::kKept) {
            over = true;
            hostKept = message.step;
        } else if (message.kind == Message::kResume) {
            // The host went on to another game without keeping this one: it stops here,
            // and the next one's messages wait for it.
            over = true;
            hostKept = history.steps();
            break;
        }
    }
    messages.erase(messages.begin(), messages.begin() + static_cast<std::ptrdiff_t>(used));
    return followed;
}

std::uint32_t WatchSession::limit() const {
    const Match& match = *playing;
    return over && !match.ended ? std::min(history.steps(), hostKept) : history.steps();
}

std::uint32_t WatchSession::behind() const {
    if (!playing) return 0;
    const std::uint32_t at = static_cast<std::uint32_t>(playing->steps);
    return limit() > at ? limit() - at : 0;
}

void WatchSession::keepAt(std::uint32_t steps, const Replay::End& end) {
    keptSteps = steps;
    keep(end);
}

bool WatchSession::next(bool loud) {
    Match& match = game();
    const std::uint32_t step = static_cast<std::uint32_t>(match.steps);
    const StepInputs& inputs = history.at(step);
    if (loud) runStep(inputs);
    else match.step(inputs);
    if (match.endedThisStep()) keepAt(step + 1, match.result(match.ending()));
    if (match.finished()) {
        finishWith(State::kFinished);
        return false;
    }
    return true;
}

void WatchSession::update(double now) {
    if (!playing || (state() != State::kPlaying && state() != State::kWaiting)) return;
    const double seconds = std::max(0.0, now - lastTime);
    lastTime = now;
    connection.service();
    if (!take()) {
        finishWith(State::kBroken, "the host's game could not be followed");
        return;
    }
    Match& match = game();
    const auto at = [&match] { return static_cast<std::uint32_t>(match.steps); };
    // Far behind: silently to near the present.
    if (!over && behind() > kFarBehind) {
        while (at() + kInHand < limit())
            if (!next(false)) return;
        filling = false;
        due = 0.0;
    }
    if (filling && (over || behind() >= kInHand)) filling = false;
    if (!filling) {
        due += seconds * kStepsPerSecond * (!over && behind() > 3 * kInHand ? 2.0 : 1.0);
        while (due >= 1.0 && at() < limit()) {
            due -= 1.0;
            if (!next(true)) return;
        }
        if (at() >= limit()) {
            // Run dry: it fills its hand again before going on.
            due = 0.0;
            filling = !over;
        }
    }
    const bool dry = at() >= history.steps();
    dryFor = dry && !over ? dryFor + seconds : 0.0;
    if (over && !match.ended && at() >= hostKept) {
        // Cut short: kept where the players kept it.
        keepAt(hostKept, match.result(Replay::kLeft));
        finishWith(State::kLeft);
    } else if (over && match.ended && dry) {
        // Over here too: the rest of the pause after the end never came.
        finishWith(State::kFinished);
    } else if (!over && dry && connection.closed() && connection.gameMessages().empty()) {
        // The host went without a word: kept as far as it came.
        keepAt(at(), match.result(Replay::kLeft));
        finishWith(State::kBroken, "the host went");
    } else {
        finishWith(dryFor >= kStarvedSeconds ? State::kWaiting : State::kPlaying);
    }
}

void WatchSession::leave() {
    if (!playing || (state() != State::kPlaying && state() != State::kWaiting)) return;
    // Kept as far as it was watched, as left, as a player leaving keeps a game; the host
    // drops the watcher at its goodbye.
    keepAt(static_cast<std::uint32_t>(playing->steps), playing->result(Replay::kLeft));
    connection.quit(0);
    finishWith(State::kLeft);
}

bool WatchSession::pause(bool) { return false; }
