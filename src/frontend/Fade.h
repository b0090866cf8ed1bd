#pragma once

#include <allegro5/allegro.h>

#include "frontend/Transition.h"

// What both fades share: a colour, a duration and the time advanced so far.
class Fade : public Transition {
public:
    ALLEGRO_COLOR color;
    double duration;
    // Never above duration, so a finished fade reads exactly its duration.
    double elapsed;

    Fade(ALLEGRO_COLOR color, double duration);
    void update(double dt) override;
    void render(double remainder) override;
    bool isFinished() override;

protected:
    // 0 at the start, 1 at the end; the remainder smooths it between ticks.
    double progress(double remainder) const;
    static constexpr double kOpaque = 255.0;
};
