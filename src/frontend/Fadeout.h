#pragma once

#include "frontend/Fade.h"

// Starts clear and turns opaque over its duration.
class Fadeout : public Fade {
public:
    Fadeout(ALLEGRO_COLOR color, double duration);
    int alpha(double remainder) const override;
};
