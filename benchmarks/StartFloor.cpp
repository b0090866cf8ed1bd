// The floor under the game's start-up: a program linked with the same Allegro
// libraries that only starts Allegro, opens the 1280 x 720 display and flips one
// black frame. Whatever the game takes beyond this is its own.
#include <allegro5/allegro.h>

int main() {
    if (!al_init()) return 1;
    ALLEGRO_DISPLAY* display = al_create_display(1280, 720);
    if (!display) return 1;
    al_clear_to_color(al_map_rgb(0, 0, 0));
    al_flip_display();
    return 0;
}
