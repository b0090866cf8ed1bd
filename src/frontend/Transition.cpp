#include "frontend/Transition.h"

#include <allegro5/allegro_primitives.h>

#include "display/GameSize.h"

void Transition::drawVeil(ALLEGRO_COLOR color, int alpha) {
    unsigned char red, green, blue;
    al_unmap_rgb(color, &red, &green, &blue);
    // Opaque, the veil is the whole view in its colour: a clear draws the same, cheaper.
    if ((alpha & 0xff) == kOpaqueVeil) {
        al_clear_to_color(al_map_rgb(red, green, blue));
        return;
    }
    al_draw_filled_rectangle(0, 0, kGameWidth, kGameHeight,
                             al_map_rgba(red, green, blue, static_cast<unsigned char>(alpha & 0xff)));
}
