#pragma once

#include "frontend/Fade.h"

// Starts opaque and clears over its duration.
class Fadein : public Fade {
public:
    Fadein(ALLEGRO_COLOR color, double duration);
    int alpha(double remainder) const override;
};
