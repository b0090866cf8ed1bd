#pragma once

#include <allegro5/allegro.h>

#include "frontend/Transition.h"

// Starts clear and turns opaque over its duration.
class Fadeout : public Transition {
public:
    ALLEGRO_COLOR color;
    double duration;
    // Never above duration, so a finished fade reads exactly its duration.
    double elapsed;

    Fadeout(ALLEGRO_COLOR color, double duration);
    void update(double dt) override;
    void render(double remainder) override;
    bool isFinished() override;
    // The veil's alpha (0 .. 255) a render with this remainder draws.
    int alpha(double remainder) const;

private:
    double progress(double remainder) const;
};
