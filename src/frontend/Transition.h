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
    // The veil's alpha (0 .. 255) a render with this remainder draws.
    virtual int alpha(double remainder) const = 0;

    // What a screen's running transition (or none) adds to its picture, for telling frames apart.
    static constexpr int kNoVeil = -1;
    static constexpr int kOpaqueVeil = 255;
    static int veilOf(const Transition* transition, double remainder) {
        return transition ? transition->alpha(remainder) : kNoVeil;
    }

protected:
    // Covers the whole view with the colour's red, green and blue at this alpha;
    // only the low 8 bits of alpha count.
    static void drawVeil(ALLEGRO_COLOR color, int alpha);
};
