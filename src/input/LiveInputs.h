#pragma once

#include "heroinput/StepInputs.h"

// The players' inputs as they arrive between two steps, handed to the next step whole.
class LiveInputs {
public:
    void add(int hero, InputEvent event) { pending.add(hero, event); }
    // Everything that arrived since the last take, in its order; the queue empties.
    void take(StepInputs& into) {
        into.inputs.swap(pending.inputs);
        pending.clear();
    }
    void clear() { pending.clear(); }

private:
    StepInputs pending;
};
