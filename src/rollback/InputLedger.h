#pragma once

#include <cstdint>
#include <vector>

#include "heroinput/InputEvent.h"
#include "heroinput/StepInputs.h"

// Both heroes' inputs, step by step, as one machine knows them. Each hero's part is
// known up to its own end; past it the part is predicted empty: inputs are presses
// and releases, so "nothing new" is the best guess. A hero's part, once known, is
// never told again.
class InputLedger {
public:
    static constexpr int kHeroes = 2;
    // A game of 90 s is 5400 steps: room for it is made once.
    static constexpr std::size_t kReservedSteps = 6000;

    InputLedger();

    // Sets hero `hero`'s part of its next unknown step, `known(hero)`. Hero 1's part
    // comes first in the step whichever was told first: both machines of a network
    // game must give the step the same order. Returns whether the part holds anything,
    // that is, whether the prediction for it was wrong.
    bool tell(int hero, const InputEvent* events, std::size_t count);
    // Sets both heroes' parts of the step `known` for both, in the order given: a game
    // whose every input is this machine's keeps the order its inputs came in.
    void tellBoth(const StepInputs& inputs);

    // Steps before this are known for the hero.
    std::uint32_t known(int hero) const { return ends[hero]; }
    // Steps both heroes' inputs are known for.
    std::uint32_t confirmedEnd() const { return ends[0] < ends[1] ? ends[0] : ends[1]; }

    // Both heroes' inputs for a step, what is not known yet predicted.
    const StepInputs& at(std::uint32_t step) const;

private:
    StepInputs& slot(std::uint32_t step);

    std::vector<StepInputs> steps;
    std::uint32_t ends[kHeroes] = {0, 0};
    StepInputs empty;
};
