#pragma once

#include "session/Seat.h"

// A hero steered by a player at this machine: one key set and its pad, or, when the
// other hero's player is on another machine, every key and pad here.
class LocalSeat : public Seat {
public:
    static constexpr int kAnyPlayer = -1;

    explicit LocalSeat(int player = kAnyPlayer) : player(player) {}

    bool steeredBy(int pressed) const override { return player == kAnyPlayer || pressed == player; }

private:
    const int player;
};
