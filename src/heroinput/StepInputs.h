#pragma once

#include <vector>

#include "heroinput/InputEvent.h"

// What the heroes are given at the start of one step, in the order it arrived. Keys,
// pads, a replay and the network all deliver this; the order matters when both heroes
// act in one step (a swap of heroes redirects what follows it).
struct StepInputs {
    // How long one step of the game is: the rules, the game loop and a network game
    // all count time in these.
    static constexpr double kSeconds = 1.0 / 60.0;

    struct Input {
        // 0 hero 1, 1 hero 2.
        int hero;
        InputEvent event;
        bool operator==(const Input& o) const { return hero == o.hero && event == o.event; }
    };

    std::vector<Input> inputs;

    void add(int hero, InputEvent event) { inputs.push_back(Input{hero, event}); }
    void clear() { inputs.clear(); }
    bool empty() const { return inputs.empty(); }
    bool operator==(const StepInputs& o) const { return inputs == o.inputs; }
    bool operator!=(const StepInputs& o) const { return !(*this == o); }
};
