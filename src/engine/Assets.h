#pragma once

#include <allegro5/allegro.h>
#include <allegro5/allegro_audio.h>
#include <allegro5/allegro_font.h>

// Loads an asset into its slot on first use and keeps it. A failed load leaves
// the slot null and is tried again on the next call, so a file that appears
// later is picked up. Every bitmap, sample and font of the game goes through here.
class Assets {
public:
    // The game's one font, loaded at several sizes.
    static constexpr const char* kFontPath = "resources/fonts/acttfpc/ATARCC__.ttf";

    static ALLEGRO_BITMAP* load(ALLEGRO_BITMAP*& slot, const char* path);
    static ALLEGRO_SAMPLE* load(ALLEGRO_SAMPLE*& slot, const char* path);
    static ALLEGRO_FONT* load(ALLEGRO_FONT*& slot, const char* path, int size);
};
