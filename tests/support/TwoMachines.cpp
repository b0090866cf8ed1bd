/*
 * Runs two network sessions in turn on one simulated clock. runUntil picks the machine whose frame
 * is due first, moves the network to that moment, delivers messages and runs the frame. play,
 * finish and settle all go through it and differ in whether inputs are given and what ends the
 * run.
 */
#include "support/TwoMachines.h"

#include <algorithm>
#include <iterator>

namespace {
}  // namespace

TwoMachines::TwoMachines(const Settings& settings)
    : settings(settings), network(settings.path, settings.seed, settings.seed) {
    for (int side = 0; side < 2; ++side) {
        Machine& m = machines[side];
        // Side 0 steers hero 1 and side 1 hero 2, so the local seat and the partner's seat swap
        // places between the machines.
        Seat& hero1 = side == 0 ? static_cast<Seat&>(m.here) : m.there;
        Seat& hero2 = side == 0 ? static_cast<Seat&>(m.there) : m.here;
        m.game = std::make_unique<NetworkSession>(network.end(side), settings.inputDelay, hero1, hero2);
        m.game->recorder = &m.recorder;
        m.game->freshStep = [&m](const Match& match) {
            m.fresh.push_back(static_cast<std::uint32_t>(match.steps - 1));
            // A test meddles with the game behind the session's back.
            if (m.afterFreshStep) m.afterFreshStep(const_cast<Match&>(match));
        };
        m.game->begin(0.0);
        m.player.seed(settings.seed * 31u + static_cast<std::uint32_t>(side));
    }
}

void TwoMachines::play(double seconds) { runUntil(now + seconds, true); }

bool TwoMachines::finish(double seconds) {
    const double end = now + seconds;
    while (now < end) {
        runUntil(now + kFrame, false);
        if (machines[0].finished() && machines[1].finished()) return true;
    }
    return false;
}

bool TwoMachines::settle(double seconds) {
    // Taken once, before any frame runs: with the machines at steps 100 and 103 and a delay of 2,
    // both must confirm 105.
    const std::uint32_t target = std::max(machines[0].rollback().step(), machines[1].rollback().step()) +
                                 static_cast<std::uint32_t>(settings.inputDelay);
    const double end = now + seconds;
    while (now < end) {
        runUntil(now + kFrame, false);
        if (machines[0].rollback().confirmedSteps() >= target && machines[1].rollback().confirmedSteps() >= target)
            return true;
    }
    return false;
}

void TwoMachines::runUntil(double end, bool inputs) {
    // A drift of 0.01 makes the joiner's period 0.99 of a frame, so it runs about 101 frames to
    // the host's 100.
    const double period[2] = {kFrame, kFrame * (1.0 - settings.drift)};
    while (std::min(nextFrame[0], nextFrame[1]) < end) {
        // On a tie side 0 goes first, which keeps the order of frames repeatable.
        const int side = nextFrame[0] <= nextFrame[1] ? 0 : 1;
        now = nextFrame[side];
        nextFrame[side] += period[side];
        network.setTime(now);
        network.deliver();
        frame(machines[side], inputs);
    }
    // Frames due at `end` or later wait for the next call, which carries on from here.
    now = end;
}

void TwoMachines::frame(Machine& m, bool inputs) {
    // runUntil still moves a frozen machine's due time on, but `frames` stands still, so its
    // session's clock resumes where it stopped.
    if (m.frozen) return;
    if (inputs && !m.match()->ended &&
        std::uniform_real_distribution<double>(0.0, 1.0)(m.player) < settings.inputChance) {
        const InputEvent event = kInputEvents[m.player() % std::size(kInputEvents)];
        m.given.push_back(event);
        m.game->press(0, event);
    }
    // Each machine keeps its own time; the joiner's may run fast.
    m.game->update(static_cast<double>(m.frames + 1) * kFrame);
    ++m.frames;
    if (m.game->state() == Session::State::kWaiting) ++m.framesWaiting;
    // The session keeps its game when it finishes or breaks.
    if (!m.kept && (m.finished() || m.broken())) m.kept = true;
}
