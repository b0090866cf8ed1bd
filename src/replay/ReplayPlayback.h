#pragma once

#include <cstddef>

#include "heroinput/StepInputs.h"
#include "replay/Replay.h"

// Hands a recorded game to the game screen by step number, never by the clock, so a
// slow machine plays the same game, only slower.
class ReplayPlayback {
public:
    explicit ReplayPlayback(const Replay& replay) : game(replay) {}

    const Replay& replay() const { return game; }
    // Back to the first input, for the game screen's start.
    void rewind();
    // The next input recorded before update number `step`, while one is left.
    bool next(int step, Replay::Input& input);
    // Everything recorded before update number `step`, in its order; false when the
    // recorded game was left there instead.
    bool inputsFor(int step, StepInputs& inputs);
    // Escape was recorded before update number `step`.
    bool leavesAt(int step) const;
    // Compares the replayed game's end with the recorded one. A replay that drifted
    // says so in one line on stderr.
    bool check(const Replay::End& end) const;

private:
    Replay game;
    std::size_t nextInput = 0;
};
