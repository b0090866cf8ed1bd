#pragma once

#include <allegro5/allegro.h>
#include <allegro5/allegro_audio.h>
#include <allegro5/allegro_font.h>

#include <string>

// Loads an asset into its slot on first use and keeps it. A failed load leaves
// the slot null and is tried again on the next call, so a file that appears
// later is picked up. Every bitmap, sample, font and the music stream of the game goes through here,
// read by the game's FileReader (a FIFO or a device in resources/ is refused at once).
// Paths are "resources/..." as in the source tree, found under the data folder.
class Assets {
public:
    // The game's one font, loaded at several sizes.
    static constexpr const char* kFontPath = "resources/fonts/acttfpc/ATARCC__.ttf";

    static ALLEGRO_BITMAP* load(ALLEGRO_BITMAP*& slot, const char* path);
    static ALLEGRO_SAMPLE* load(ALLEGRO_SAMPLE*& slot, const char* path);
    // Opened, not decoded: a stream decodes a little ahead of where it plays.
    static ALLEGRO_AUDIO_STREAM* load(ALLEGRO_AUDIO_STREAM*& slot, const char* path);
    // A font of one file and size is loaded once and kept for every slot that asks for
    // it, until the program ends: a slot holding one never destroys it.
    static ALLEGRO_FONT* load(ALLEGRO_FONT*& slot, const char* path, int size);

    // The folder holding resources/, decided at start-up ("." until then).
    static void setDataFolder(const std::string& folder);
    // Where a "resources/..." path is on disk.
    static std::string locate(const char* path);

private:
    static std::string dataFolder;
};
