#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <vector>

#include "MemoryNetwork.h"
#include "net/Rollback.h"

// Two machines playing one game with rollback inside one test, on a test clock:
// each has its own simulation and random player, their messages cross an impaired
// in-memory network, and the joiner's clock may run a little fast. Any simulation
// the rollback takes plugs in, the toy of these tests or the real game.
template <class Sim>
class TwoMachines {
public:
    using Session = Rollback<Sim>;
    static constexpr double kFrame = 1.0 / 60.0;

    struct Settings {
        ImpairedPath::Settings path;
        typename Session::Settings rollback;
        // The joiner's frames come this much more often than the host's (0.01: 1 %).
        double drift = 0.0;
        // Chance a player gives an input in a frame.
        double inputChance = 0.15;
        std::uint32_t seed = 1;
    };

    struct Machine {
        std::unique_ptr<Sim> sim;
        std::unique_ptr<Session> session;
        std::mt19937 player;
        // Every input this machine's player gave, in order.
        std::vector<InputEvent> given;
        // Steps run for the first time, in the order they ran.
        std::vector<std::uint32_t> fresh;
        int framesWaiting = 0;
        int frames = 0;
    };

    TwoMachines(const std::function<std::unique_ptr<Sim>()>& make, const Settings& settings)
        : settings(settings), network(settings.path, settings.seed) {
        for (int side = 0; side < 2; ++side) {
            Machine& m = machines[side];
            m.sim = make();
            typename Session::Settings own = settings.rollback;
            own.localHero = side;
            m.session.reset(new Session(*m.sim, network.link(side), own));
            m.session->afterStep = [&m](std::uint32_t step, bool fresh) {
                if (fresh) m.fresh.push_back(step);
            };
            m.player.seed(settings.seed * 31u + static_cast<std::uint32_t>(side));
        }
    }

    // Both players give random inputs for `seconds` of the host's clock.
    void play(double seconds) { runUntil(now + seconds, true); }
    // No more inputs; runs until every step either machine has run, and every input
    // given, is confirmed on both, or `seconds` have passed. True when it got there.
    bool settle(double seconds) {
        const std::uint32_t target = std::max(machines[0].session->step(), machines[1].session->step()) +
                                     static_cast<std::uint32_t>(settings.rollback.inputDelay);
        const double end = now + seconds;
        while (now < end) {
            runUntil(now + kFrame, false);
            if (machines[0].session->confirmedSteps() >= target && machines[1].session->confirmedSteps() >= target)
                return true;
        }
        return false;
    }

    Machine& machine(int side) { return machines[side]; }
    const MemoryNetwork& net() const { return network; }

private:
    void runUntil(double end, bool inputs) {
        const double period[2] = {kFrame, kFrame * (1.0 - settings.drift)};
        while (std::min(nextFrame[0], nextFrame[1]) < end) {
            const int side = nextFrame[0] <= nextFrame[1] ? 0 : 1;
            now = nextFrame[side];
            nextFrame[side] += period[side];
            network.setTime(now);
            network.deliver([this](int to, const Message& message) { machines[to].session->receive(message); });
            Machine& m = machines[side];
            if (inputs) give(m);
            m.session->advance(kFrame);
            ++m.frames;
            if (m.session->waiting()) ++m.framesWaiting;
        }
        now = end;
    }

    void give(Machine& m) {
        static const InputEvent kEvents[] = {UP_PRESSED,     UP_RELEASED,    DOWN_PRESSED, DOWN_RELEASED,
                                             LEFT_PRESSED,   LEFT_RELEASED,  RIGHT_PRESSED, RIGHT_RELEASED,
                                             ATTACK_PRESSED, ITEM1_PRESSED,  ITEM2_PRESSED};
        if (std::uniform_real_distribution<double>(0.0, 1.0)(m.player) >= settings.inputChance) return;
        const InputEvent event = kEvents[m.player() % (sizeof kEvents / sizeof kEvents[0])];
        m.given.push_back(event);
        m.session->addLocal(event);
    }

    Settings settings;
    MemoryNetwork network;
    Machine machines[2];
    double now = 0.0;
    double nextFrame[2] = {0.0, 0.0};
};
