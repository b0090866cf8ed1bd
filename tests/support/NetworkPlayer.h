#pragma once

#include <memory>
#include <random>

#include "net/NetSession.h"
#include "replay/ReplayRecorder.h"
#include "session/LocalSeat.h"
#include "session/NetworkSession.h"
#include "session/PartnerSeat.h"

// One player's machine of a network game in a test: its connection, its seats and
// game, its kept replay (in memory only) and a player pressing at random.
struct NetworkPlayer {
    explicit NetworkPlayer(unsigned seed) : presses(seed) {}

    NetSession connection;
    LocalSeat here;
    PartnerSeat there;
    std::unique_ptr<NetworkSession> game;
    ReplayRecorder recorder{{}};
    std::mt19937 presses;
    // Steps that ran for the first time, with their sounds.
    int freshSteps = 0;

    // The game begun, as the title begins it once the connection's game is on.
    void makeGame(double now);
    // One frame: now and then a press (one frame in six, unless `press` is false), and
    // the game's update; before a game, the connection's service only.
    void frame(double now, bool press = true);
    // The game runs: neither over nor held for a partner gone.
    bool playing() const;
};
