#pragma once

#include <cstdint>
#include <vector>

#include "heroinput/InputEvent.h"
#include "heroinput/StepInputs.h"

struct Message;

// Both heroes' inputs, step by step, as one machine of a network game knows them.
// The local player's inputs are given a step `inputDelay` steps ahead of the one
// about to run, so they usually reach the partner before it needs them. The
// partner's are known up to `remoteEnd()`; for later steps they are predicted
// empty: inputs are presses and releases, so "nothing new" is the best guess.
class InputLedger {
public:
    InputLedger(int localHero, int inputDelay);

    int localHero() const { return local; }
    int inputDelay() const { return delay; }

    // An input of the local player, for the next step to be sealed.
    void addLocal(InputEvent event);
    // Seals the local inputs of `step` (steps are sealed in order, none skipped):
    // what was added since the last seal, up to the most one step carries.
    void sealLocal(std::uint32_t step);
    // Local inputs are sealed for steps before this; the partner's are known before remoteEnd.
    std::uint32_t localEnd() const { return localSealed; }
    std::uint32_t remoteEnd() const { return remoteKnown; }
    // Steps both players' inputs are known for.
    std::uint32_t confirmedEnd() const { return localSealed < remoteKnown ? localSealed : remoteKnown; }

    // Both heroes' inputs for a step, hero 1's first, the partner's predicted where not yet known.
    const StepInputs& at(std::uint32_t step) const;

    // Takes the partner's inputs from an Inputs message. Returns the first step newly
    // learnt whose inputs were not empty (a step predicted wrong, if it has run), or
    // kNone. Steps already known, or past a gap, are ignored.
    static constexpr std::uint32_t kNone = 0xFFFFFFFFu;
    std::uint32_t receive(const Message& message);
    // Fills an Inputs message with the local steps the partner has not yet confirmed,
    // or those from `first` on.
    void fill(Message& message) const { fill(message, partnerHas); }
    void fill(Message& message, std::uint32_t first) const;
    // The partner has every local step before this.
    std::uint32_t partnerEnd() const { return partnerHas; }
    // Whether a local step from `first` to before `end` holds an input.
    bool localInputsIn(std::uint32_t first, std::uint32_t end) const;

private:
    StepInputs& slot(std::uint32_t step);
    static void place(StepInputs& inputs, int hero, const InputEvent* events, std::size_t count);

    int local;
    int remote;
    int delay;
    std::vector<StepInputs> steps;
    std::vector<InputEvent> pending;
    std::uint32_t localSealed = 0;
    std::uint32_t remoteKnown = 0;
    // The partner has every local step before this.
    std::uint32_t partnerHas = 0;
    StepInputs empty;
};
