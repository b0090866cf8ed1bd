/*
 * Keeps the clock of a timed fade and draws its veil, with the opacity left to the derived fade's
 * alpha.
 */
#include "frontend/Fade.h"

Fade::Fade(ALLEGRO_COLOR color, double duration) : color(color), duration(duration), elapsed(0.0) {}

void Fade::update(double dt) {
    elapsed += dt;
    if (elapsed > duration) elapsed = duration;
}

bool Fade::isFinished() { return elapsed == duration; }

double Fade::progress(double remainder) const {
    double t = elapsed + remainder;
    if (t > duration) t = duration;
    return t / duration;
}

void Fade::render(double remainder) { drawVeil(color, alpha(remainder)); }
