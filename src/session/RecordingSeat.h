#pragma once

#include <cstddef>

#include "replay/Replay.h"
#include "session/Seat.h"

// Both heroes steered by a recorded game, step by step, never by the clock, so a slow
// machine plays the same game, only slower. It sits in both seats: the order in which
// the two heroes' inputs came within a step decides the step, and the recording keeps it.
class RecordingSeat : public Seat {
public:
    explicit RecordingSeat(const Replay& replay) : game(replay) {}

    const Replay& replay() const { return game; }
    void restart() override { nextInput = 0; }
    // Everything recorded before step `match.steps`, in its order; false when the
    // recorded game was left there instead.
    bool decide(const Match& match, int hero, StepInputs& into) override;

private:
    Replay game;
    std::size_t nextInput = 0;
};
