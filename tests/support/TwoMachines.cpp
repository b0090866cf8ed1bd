#include "support/TwoMachines.h"

#include <algorithm>
#include <iterator>

namespace {
}  // namespace

TwoMachines::TwoMachines(const Settings& settings)
    : settings(settings), network(settings.path, settings.seed, settings.seed) {
    for (int side = 0; side < 2; ++side) {
        Machine& m = machines[side];
        m.match = std::make_unique<Match>(settings.seed);
        m.game = std::make_unique<NetworkGame>(network.end(side), settings.inputDelay);
        m.game->freshStep = [&m] {
            m.fresh.push_back(static_cast<std::uint32_t>(m.match->steps - 1));
            if (m.afterFreshStep) m.afterFreshStep(*m.match);
        };
        m.game->begin(*m.match, 0.0);
        m.recorder.begin(settings.seed, Match::classCode(m.match->players[0]), Match::classCode(m.match->players[1]));
        m.player.seed(settings.seed * 31u + static_cast<std::uint32_t>(side));
    }
}

void TwoMachines::play(double seconds) { runUntil(now + seconds, true); }

bool TwoMachines::finish(double seconds) {
    const double end = now + seconds;
    while (now < end) {
        runUntil(now + kFrame, false);
        if (machines[0].game->finished() && machines[1].game->finished()) return true;
    }
    return false;
}

bool TwoMachines::settle(double seconds) {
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
    const double period[2] = {kFrame, kFrame * (1.0 - settings.drift)};
    while (std::min(nextFrame[0], nextFrame[1]) < end) {
        const int side = nextFrame[0] <= nextFrame[1] ? 0 : 1;
        now = nextFrame[side];
        nextFrame[side] += period[side];
        network.setTime(now);
        network.deliver();
        frame(machines[side], inputs);
    }
    now = end;
}

void TwoMachines::frame(Machine& m, bool inputs) {
    if (inputs && !m.match->ended &&
        std::uniform_real_distribution<double>(0.0, 1.0)(m.player) < settings.inputChance) {
        const InputEvent event = kInputEvents[m.player() % std::size(kInputEvents)];
        m.given.push_back(event);
        m.game->addLocal(event);
    }
    // Each machine keeps its own time; the joiner's may run fast.
    m.game->advance(static_cast<double>(m.frames + 1) * kFrame);
    ++m.frames;
    if (m.game->waiting()) ++m.framesWaiting;
    if (!m.kept && (m.game->finished() || m.game->broken())) {
        m.game->keep(m.recorder);
        m.kept = true;
    }
}
