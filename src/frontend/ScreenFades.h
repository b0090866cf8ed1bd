#pragma once

#include "frontend/Fadein.h"
#include "frontend/Fadeout.h"

// A screen's two fades: from black as it starts, to black as it leaves. The screen
// owns one and points its running transition at `in` or `out`.
class ScreenFades {
public:
    static constexpr double kSeconds = 1.0;

    Fadein in;
    Fadeout out;

    ScreenFades();
    // Both back at their start, for a screen that starts again; returns the fade-in,
    // which runs first.
    Transition* restart();
};
