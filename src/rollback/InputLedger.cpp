/*
 * Stores the steps in a vector that grows when a later step is told, with one end per hero marking
 * where known input stops.
 */
#include "rollback/InputLedger.h"

InputLedger::InputLedger() { steps.reserve(kReservedSteps); }

StepInputs& InputLedger::slot(std::uint32_t step) {
    if (steps.size() <= step) steps.resize(step + 1);
    return steps[step];
}

const StepInputs& InputLedger::at(std::uint32_t step) const {
    // A part past its hero's end is never filled: predicted empty.
    return step < steps.size() ? steps[step] : empty;
}

bool InputLedger::tell(int hero, const InputEvent* events, std::size_t count) {
    // The end moves on even when `count` is 0: nothing pressed is then known, no longer predicted.
    StepInputs& inputs = slot(ends[hero]++);
    const auto where = hero == 0 ? inputs.inputs.begin() : inputs.inputs.end();
    const auto at = inputs.inputs.insert(where, count, StepInputs::Input{hero, InputEvent()});
    // `at` is the first of the `count` places just inserted.
    for (std::size_t i = 0; i < count; ++i) at[static_cast<std::ptrdiff_t>(i)].event = events[i];
    return count > 0;
}

void InputLedger::tellBoth(const StepInputs& inputs) {
    const std::uint32_t step = confirmedEnd();
    slot(step) = inputs;
    ends[0] = ends[1] = step + 1;
}
