#pragma once

#include <allegro5/allegro.h>

// A full-screen veil of one colour drawn over a screen while it enters or leaves.
class Transition {
public:
    virtual ~Transition() {}
    virtual void update(double dt) = 0;
    // remainder: the screen's unsimulated time, added for a smoother fade between ticks.
    virtual void render(double remainder) = 0;
    virtual bool isFinished() = 0;

protected:
    // Covers the whole view with the colour's red, green and blue at this alpha;
    // only the low 8 bits of alpha count.
    static void drawVeil(ALLEGRO_COLOR color, int alpha);
};
