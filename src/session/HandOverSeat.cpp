#include "session/HandOverSeat.h"

#include "match/Match.h"

void HandOverSeat::restart() {
    nextInput = 0;
    handedOver = handOverStep <= 0;
    after.restart();
}

bool HandOverSeat::decide(const Match& match, int hero, StepInputs& into) {
    const int step = match.steps;
    if (recording) {
        // What was pressed while the game was being left stays with the step it waited for.
        for (; nextInput < recording->inputs.size() && recording->inputs[nextInput].step == step; ++nextInput)
            into.add(recording->inputs[nextInput].hero, recording->inputs[nextInput].event);
    }
    // What is pressed from now on belongs to the step after this one.
    if (step + 1 >= handOverStep) handedOver = true;
    if (step < handOverStep) return true;
    return after.decide(match, hero, into);
}
