/*
 * One cursor walks the recorded inputs: next() moves it on and rewind() resets it, so steps must
 * be asked for in rising order.
 */
#include "replay/ReplayPlayback.h"

#include <cstdio>
#include <string>

void ReplayPlayback::rewind() { nextInput = 0; }

bool ReplayPlayback::next(int step, Replay::Input& input) {
    // Just an exact match moves the cursor: if step 5 has an input and is never asked for, those
    // at step 9 stay out of reach.
    if (nextInput >= game.inputs.size() || game.inputs[nextInput].step != step) return false;
    input = game.inputs[nextInput++];
    return true;
}

bool ReplayPlayback::inputsFor(int step, StepInputs& inputs) {
    inputs.clear();
    Replay::Input input;
    while (next(step, input)) inputs.add(input.hero, input.event);
    return !leavesAt(step);
}

bool ReplayPlayback::leavesAt(int step) const { return game.end.how == Replay::kLeft && game.end.step == step; }

bool ReplayPlayback::check(const Replay::End& end) const {
    if (end == game.end) return true;
    std::fprintf(stderr, "the replay ended differently from the recorded game: %s instead of %s\n",
                 Replay::describe(end).c_str(), Replay::describe(game.end).c_str());
    return false;
}
