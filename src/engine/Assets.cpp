#include "engine/Assets.h"

#include <allegro5/allegro_ttf.h>

ALLEGRO_BITMAP* Assets::load(ALLEGRO_BITMAP*& slot, const char* path) {
    if (!slot) slot = al_load_bitmap(path);
    return slot;
}

ALLEGRO_SAMPLE* Assets::load(ALLEGRO_SAMPLE*& slot, const char* path) {
    // Without an audio system a sample could never be played; do not hold its memory.
    if (!slot && al_is_audio_installed()) slot = al_load_sample(path);
    return slot;
}

ALLEGRO_FONT* Assets::load(ALLEGRO_FONT*& slot, const char* path, int size) {
    if (!slot && al_is_ttf_addon_initialized()) slot = al_load_ttf_font(path, size, 0);
    return slot;
}
