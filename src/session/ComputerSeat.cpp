/*
 * Passes each decision to the Partner, and always reports true.
 */
#include "session/ComputerSeat.h"

bool ComputerSeat::decide(const Match& match, int hero, StepInputs& into) {
    partner.decide(match, hero, into);
    return true;
}
