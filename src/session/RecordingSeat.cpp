/*
 * Hands a step the run of recorded inputs stamped with its number, through one cursor that only
 * restart() puts back.
 */
#include "session/RecordingSeat.h"

#include "match/Match.h"

bool RecordingSeat::decide(const Match& match, int, StepInputs& into) {
    const int step = match.steps;
    for (; nextInput < game.inputs.size() && game.inputs[nextInput].step == step; ++nextInput)
        into.add(game.inputs[nextInput].hero, game.inputs[nextInput].event);
    return !(game.end.how == Replay::kLeft && game.end.step == step);
}
