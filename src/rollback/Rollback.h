#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "rollback/InputLedger.h"

// Runs any deterministic simulation `Sim` that is a value (a copy put back gives the
// same future) offering
//   void step(const StepInputs&);        one step, both heroes' inputs at its start
// on inputs partly guessed: what the ledger does not know yet is predicted, and when
// it learns a step it ran on was predicted wrong, the state of that step is put back
// and every step since run again. It keeps the states it may need again, and runs at
// most `window` steps past the last one known for both heroes. It knows nothing of
// where the inputs come from.
template <class Sim>
class Rollback {
public:
    // Told after every step is run; `fresh` is false when the step runs again: its
    // sounds and effects were given the first time.
    std::function<void(std::uint32_t step, bool fresh)> afterStep;

    // keepEvery: the state of each of the last `window` steps (or of the last `kept`,
    // when more) is kept even when no guess went into it, so that those steps can be
    // run again at will.
    Rollback(Sim& sim, int window, bool keepEvery = false, int kept = 0)
        : sim(sim), window(static_cast<std::uint32_t>(window)), keepEvery(keepEvery),
          snapshots(static_cast<std::size_t>(kept > window ? kept : window) + 2) {}

    InputLedger& inputs() { return ledger; }
    const InputLedger& inputs() const { return ledger; }

    // `hero`'s part of its next unknown step is told; a step already run on another
    // guess is put right by the next correct().
    void tell(int hero, const InputEvent* events, std::size_t count) {
        const std::uint32_t step = ledger.known(hero);
        if (ledger.tell(hero, events, count) && step < current && step < wrongFrom) wrongFrom = step;
    }

    // Whether the next step may run: it is within the window past what is known.
    bool mayRun() const { return current < ledger.confirmedEnd() + window; }
    // Runs the next step for the first time.
    void run() {
        simulate(current, true);
        ++current;
    }
    // Puts right what was predicted wrong: from the first such step, everything again.
    void correct() {
        const std::uint32_t from = wrongFrom;
        wrongFrom = kNone;
        if (from < current) runAgainFrom(from);
    }
    // Puts back the state of `from` and runs every step since again, as a correction
    // does. False when that state is no longer kept (older than the window).
    bool runAgainFrom(std::uint32_t from) {
        if (!restore(from)) return false;
        ++corrections;
        const std::uint32_t to = current;
        for (current = from; current < to; ++current) {
            simulate(current, false);
            ++resimulated;
        }
        return true;
    }
    // Puts the game back to its last step known for both, which depends on no guess:
    // a game cut short is kept as both machines knew it.
    void rewindToConfirmed() {
        correct();
        const std::uint32_t to = ledger.confirmedEnd();
        if (to < current && restore(to)) current = to;
    }

    // Puts the game at `to`, a step known for both (before or after the current one):
    // a game cut short is kept there on both machines. False when that state is no
    // longer kept.
    bool settleAt(std::uint32_t to) {
        correct();
        if (to > ledger.confirmedEnd()) return false;
        if (to < current) {
            if (!restore(to)) return false;
            current = to;
        }
        while (current < to) run();
        return true;
    }

    // The next step to run.
    std::uint32_t step() const { return current; }
    // Steps known for both heroes and run: they are final.
    std::uint32_t confirmedSteps() const { return ledger.confirmedEnd() < current ? ledger.confirmedEnd() : current; }
    const StepInputs& inputsAt(std::uint32_t step) const { return ledger.at(step); }
    // Corrections made and steps run again for them, for tests and measurements.
    int rollbacks() const { return corrections; }
    long long stepsRunAgain() const { return resimulated; }

private:
    static constexpr std::uint32_t kNone = 0xFFFFFFFFu;
    // The state at the start of a step that may still have to run again.
    struct Saved {
        std::uint32_t step = kNone;
        std::optional<Sim> state;
    };

    bool restore(std::uint32_t step) {
        const Saved& saved = snapshots[slot(step)];
        // A step predicted wrong is never older than the window, so its state is kept.
        if (saved.step != step || !saved.state) return false;
        sim = *saved.state;
        return true;
    }

    void simulate(std::uint32_t step, bool fresh) {
        if (keepEvery || step >= ledger.confirmedEnd()) {
            Saved& saved = snapshots[slot(step)];
            saved.step = step;
            // Assigned over the kept copy, whose storage it may reuse.
            if (saved.state) *saved.state = sim;
            else saved.state.emplace(sim);
        }
        sim.step(ledger.at(step));
        if (afterStep) afterStep(step, fresh);
    }

    std::size_t slot(std::uint32_t step) const { return step % snapshots.size(); }

    Sim& sim;
    const std::uint32_t window;
    const bool keepEvery;
    InputLedger ledger;
    std::vector<Saved> snapshots;
    std::uint32_t current = 0;
    std::uint32_t wrongFrom = kNone;
    int corrections = 0;
    long long resimulated = 0;
};
