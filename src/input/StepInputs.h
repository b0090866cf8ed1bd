#pragma once

#include <vector>

#include "input/InputEvent.h"

// What both heroes are given at the start of one step: each hero's inputs in the
// order they arrived. Keys, pads, a replay and the network all deliver this.
struct StepInputs {
    // hero[0] steers hero 1, hero[1] hero 2.
    std::vector<InputEvent> hero[2];

    void clear() {
        hero[0].clear();
        hero[1].clear();
    }
    bool empty() const { return hero[0].empty() && hero[1].empty(); }
    bool operator==(const StepInputs& o) const { return hero[0] == o.hero[0] && hero[1] == o.hero[1]; }
    bool operator!=(const StepInputs& o) const { return !(*this == o); }
};
