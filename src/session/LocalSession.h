#pragma once

#include <functional>

#include "rollback/InputLedger.h"
#include "session/Session.h"

// A game played at this machine: each step takes what the seats gave since the last
// one (keys, pads, the computer) and runs once, one step a pass of the game loop.
class LocalSession : public Session {
public:
    // newSeed: a new game's seed (the clock, or a test's choice).
    LocalSession(Seat& hero1, Seat& hero2, std::function<unsigned()> newSeed);

    void update(double now) override;

protected:
    // One step on what the seats gave since the last; `fresh`: its sounds are to be
    // heard, as a step run for the first time.
    void advance(bool fresh);
    unsigned seed() override { return newSeed(); }
    void started(double now) override;
    std::uint32_t confirmedSteps() const override { return ledger.confirmedEnd(); }
    const StepInputs& inputsAt(std::uint32_t step) const override { return ledger.at(step); }

private:
    std::function<unsigned()> newSeed;
    InputLedger ledger;
    // The inputs of the step being run; kept to reuse its storage.
    StepInputs given;
};
