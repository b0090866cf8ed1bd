#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "heroinput/StepInputs.h"
#include "net/Message.h"

// A network game's confirmed inputs from its first step, both heroes' in their order:
// what the host sends a partner coming back or a watcher coming in (as Past messages),
// and what those read from them to run the same game. Nothing from the wire is taken
// unless it continues the history where it ends and holds what a step may hold.
class GameHistory {
public:
    void clear() { inputs.clear(); }
    std::uint32_t steps() const { return static_cast<std::uint32_t>(inputs.size()); }
    const StepInputs& at(std::uint32_t step) const { return inputs[step]; }

    // The next step's inputs; false once the history is as long as one may be.
    bool add(const StepInputs& step);
    // A Past message's steps; false (and nothing taken) unless it starts where the
    // history ends, stays within its longest and holds at most a step's inputs per hero.
    bool take(const Message& past);
    // A Past message with as many steps from `from` (before `to`) as one holds; returns
    // the step after the last one in it.
    std::uint32_t pack(std::uint32_t from, std::uint32_t to, Message& past) const;
    // Every step from `from` on, packed into Past messages each handed to `send`, in
    // order; returns the steps the history holds.
    std::uint32_t packEach(std::uint32_t from, const std::function<void(const Message&)>& send) const;

private:
    std::vector<StepInputs> inputs;
};
