/*
 * Turns progress into rising opacity: a quarter through, alpha is 63.
 */
#include "frontend/Fadeout.h"

Fadeout::Fadeout(ALLEGRO_COLOR color, double duration) : Fade(color, duration) {}

int Fadeout::alpha(double remainder) const { return static_cast<int>(progress(remainder) * kOpaque); }
