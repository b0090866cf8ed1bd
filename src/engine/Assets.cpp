#include "engine/Assets.h"

#include <allegro5/allegro_ttf.h>

std::string Assets::dataFolder = ".";

namespace {
// A stream keeps this many pieces decoded ahead, about 1.5 s of the music: enough for a
// loaded machine to fall behind a while without a gap, and little memory.
constexpr size_t kStreamPieces = 8;
constexpr unsigned kStreamPieceSamples = 4096;
}  // namespace

void Assets::setDataFolder(const std::string& folder) { dataFolder = folder; }

std::string Assets::locate(const char* path) {
    // In the working folder the path is used as given, exactly as the game always has.
    if (dataFolder == "." || path[0] == '/') return path;
    return dataFolder + "/" + path;
}

ALLEGRO_BITMAP* Assets::load(ALLEGRO_BITMAP*& slot, const char* path) {
    if (!slot) slot = al_load_bitmap(locate(path).c_str());
    return slot;
}

ALLEGRO_SAMPLE* Assets::load(ALLEGRO_SAMPLE*& slot, const char* path) {
    // Without an audio system a sample could never be played; do not hold its memory.
    if (!slot && al_is_audio_installed()) slot = al_load_sample(locate(path).c_str());
    return slot;
}

ALLEGRO_AUDIO_STREAM* Assets::load(ALLEGRO_AUDIO_STREAM*& slot, const char* path) {
    if (!slot && al_is_audio_installed()) {
        slot = al_load_audio_stream(locate(path).c_str(), kStreamPieces, kStreamPieceSamples);
        // Streams open playing; this one waits until it is asked for.
        if (slot) al_set_audio_stream_playing(slot, false);
    }
    return slot;
}

ALLEGRO_FONT* Assets::load(ALLEGRO_FONT*& slot, const char* path, int size) {
    if (!slot && al_is_ttf_addon_initialized()) slot = al_load_ttf_font(locate(path).c_str(), size, 0);
    return slot;
}
