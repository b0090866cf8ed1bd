#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <vector>

#include "match/Match.h"
#include "net/NetPlay.h"
#include "replay/ReplayRecorder.h"
#include "session/LocalSeat.h"
#include "session/NetworkSession.h"
#include "session/PartnerSeat.h"
#include "support/MemoryNetwork.h"

// Two machines playing one network game inside one test, on a test clock: each has
// its own network session, seats, recorder and random player, their messages cross an
// impaired in-memory network, and the joiner's clock may run a little fast.
class TwoMachines {
public:
    static constexpr double kFrame = 1.0 / 60.0;

    struct Settings {
        ImpairedPath::Settings path;
        int inputDelay = 2;
        // The joiner's frames come this much more often than the host's (0.01: 1 %).
        double drift = 0.0;
        // Chance a player gives an input in a frame.
        double inputChance = 0.15;
        // The line's and the players' chance, and the game's seed.
        std::uint32_t seed = 1;
    };

    struct Machine {
        LocalSeat here;
        PartnerSeat there;
        std::unique_ptr<NetworkSession> game;
        // Keeps the replay in memory only.
        ReplayRecorder recorder{{}};
        std::mt19937 player;
        // Every input this machine's player gave, in order.
        std::vector<InputEvent> given;
        // Steps run for the first time, in the order they ran.
        std::vector<std::uint32_t> fresh;
        int framesWaiting = 0;
        int frames = 0;
        // The game's end was taken here, and the replay kept.
        bool kept = false;
        // Its frames stop, as a machine whose program hangs.
        bool frozen = false;
        // Called after each step run for the first time, for a test to meddle.
        std::function<void(Match&)> afterFreshStep;

        const Match* match() const { return game->match(); }
        const NetPlay<Match>& rollback() const { return *game->play(); }
        bool finished() const { return game->state() == Session::State::kFinished; }
        bool broken() const { return game->state() == Session::State::kBroken; }
    };

    explicit TwoMachines(const Settings& settings);

    // Both players give random inputs for `seconds` of the host's clock; a machine whose
    // game finished or broke keeps its replay and stops.
    void play(double seconds);
    // No more inputs; runs until both machines' games are finished (true), or
    // `seconds` have passed.
    bool finish(double seconds);
    // No more inputs; runs until every step either machine has run is confirmed on both
    // (true), or `seconds` have passed.
    bool settle(double seconds);

    Machine& machine(int side) { return machines[side]; }
    MemoryNetwork& net() { return network; }

private:
    void runUntil(double end, bool inputs);
    void frame(Machine& m, bool inputs);

    Settings settings;
    MemoryNetwork network;
    Machine machines[2];
    double now = 0.0;
    double nextFrame[2] = {0.0, 0.0};
};
