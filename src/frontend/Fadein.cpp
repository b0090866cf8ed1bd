/*
 * Turns progress into falling opacity: half way through, alpha is 127.
 */
#include "frontend/Fadein.h"

Fadein::Fadein(ALLEGRO_COLOR color, double duration) : Fade(color, duration) {}

int Fadein::alpha(double remainder) const { return static_cast<int>((1.0 - progress(remainder)) * kOpaque); }
