/*
 * Makes both one-second black fades and rewinds them in place, so pointers to either member stay
 * valid.
 */
#include "frontend/ScreenFades.h"

#include <allegro5/allegro.h>

namespace {
ALLEGRO_COLOR black() { return al_map_rgb(0, 0, 0); }
}  // namespace

ScreenFades::ScreenFades() : in(black(), kSeconds), out(black(), kSeconds) {}

Transition* ScreenFades::restart() {
    in = Fadein(black(), kSeconds);
    out = Fadeout(black(), kSeconds);
    return &in;
}
