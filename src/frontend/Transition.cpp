#include "frontend/Transition.h"

#include <allegro5/allegro_primitives.h>

#include "display/Window.h"

void Transition::drawVeil(ALLEGRO_COLOR color, int alpha) {
    unsigned char red, green, blue;
    al_unmap_rgb(color, &red, &green, &blue);
    const Window* window = Window::getInstance();
    al_draw_filled_rectangle(0, 0, window->getWidth(), window->getHeight(),
                             al_map_rgba(red, green, blue, static_cast<unsigned char>(alpha & 0xff)));
}
