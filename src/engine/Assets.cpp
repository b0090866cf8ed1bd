#include "engine/Assets.h"

#include <allegro5/allegro_memfile.h>
#include <allegro5/allegro_ttf.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <utility>

#include "system/FileReader.h"
#include "system/Printable.h"

namespace {

// The music, the largest asset, takes under 1 MiB: a file far past that is no asset of
// ours, and is refused rather than read for seconds.
const FileReader::Kind kAssetFile = {"a game asset", 16u << 20, false, false};

// The extension Allegro chooses its loader by: ".png", ".ogg".
const char* extension(const char* path) {
    const char* dot = std::strrchr(path, '.');
    return dot ? dot : "";
}

// The asset read through the game's reader, as an Allegro file over `bytes` in memory;
// null, with the reason in `why`, when it cannot be read. What the reader refused is
// never handed to Allegro.
ALLEGRO_FILE* openAsset(const char* path, std::string& bytes, std::string& why) {
    const std::string where = Assets::locate(path);
    if (FileReader::read(where, kAssetFile, bytes, why) != FileReader::kRead) return nullptr;
    if (bytes.empty()) {
        why = Printable::excerpt(where, Printable::kPath) + ": empty";
        return nullptr;
    }
    return al_open_memfile(&bytes[0], static_cast<int64_t>(bytes.size()), "r");
}

// A sound, the music or the font that cannot be had is said once, on stderr: the game
// plays on without it, and asks again each time it would use it.
void tell(const char* path, std::string why, const char* without) {
    static std::set<std::string> told;
    if (!told.insert(path).second) return;
    if (why.empty()) why = Printable::excerpt(Assets::locate(path), Printable::kPath) + ": Allegro cannot decode it";
    std::fprintf(stderr, "%s; the game plays without %s\n", why.c_str(), without);
}

// A font reads its file for as long as it lives: the bytes of each font file stay
// here until the program ends, once for all its sizes.
std::map<std::string, std::string>& fontFiles() {
    static std::map<std::string, std::string> files;
    return files;
}

// The fonts, by file and size; they live until the program ends, as the pictures do.
std::map<std::pair<std::string, int>, ALLEGRO_FONT*>& fonts() {
    static std::map<std::pair<std::string, int>, ALLEGRO_FONT*> loaded;
    return loaded;
}

// Glyph pages of 512 x 512 (1 MiB) at most.
const char* const kGlyphPageSize = "512";

// A stream reads its file as it plays: the music's bytes stay here, read once, while
// they are decoded a little at a time.
std::map<std::string, std::string>& streamFiles() {
    static std::map<std::string, std::string> files;
    return files;
}

}  // namespace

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
    if (slot) return slot;
    std::string bytes;
    // A picture that cannot be had is only left out.
    std::string why;
    if (ALLEGRO_FILE* file = openAsset(path, bytes, why)) {
        slot = al_load_bitmap_f(file, extension(path));
        al_fclose(file);
    }
    return slot;
}

ALLEGRO_SAMPLE* Assets::load(ALLEGRO_SAMPLE*& slot, const char* path) {
    // Without an audio system a sample could never be played; do not hold its memory.
    if (slot || !al_is_audio_installed()) return slot;
    std::string bytes;
    std::string why;
    if (ALLEGRO_FILE* file = openAsset(path, bytes, why)) {
        slot = al_load_sample_f(file, extension(path));
        al_fclose(file);
    }
    if (!slot) tell(path, why, "this sound");
    return slot;
}

ALLEGRO_AUDIO_STREAM* Assets::load(ALLEGRO_AUDIO_STREAM*& slot, const char* path) {
    if (slot || !al_is_audio_installed()) return slot;
    std::string& bytes = streamFiles()[path];
    std::string why;
    ALLEGRO_FILE* file = nullptr;
    if (!bytes.empty()) file = al_open_memfile(&bytes[0], static_cast<int64_t>(bytes.size()), "r");
    else file = openAsset(path, bytes, why);
    // The stream closes the file when it is destroyed, and at once when it fails.
    if (file) slot = al_load_audio_stream_f(file, extension(path), kStreamPieces, kStreamPieceSamples);
    if (!slot) tell(path, why, "music");
    // Streams open playing; this one waits until it is asked for.
    if (slot) al_set_audio_stream_playing(slot, false);
    return slot;
}

ALLEGRO_FONT* Assets::load(ALLEGRO_FONT*& slot, const char* path, int size) {
    if (slot || !al_is_ttf_addon_initialized()) return slot;
    // One font of a size for every screen: each keeps its glyphs on pictures of its own.
    ALLEGRO_FONT*& kept = fonts()[{path, size}];
    if (kept) return slot = kept;
    // Allegro makes a glyph page hold 16 of the font's largest glyphs, 4 MiB for our
    // larger sizes, mostly empty; the game shows few glyphs, and a full page takes another.
    if (ALLEGRO_CONFIG* config = al_get_system_config())
        al_set_config_value(config, "ttf", "max_page_size", kGlyphPageSize);
    std::string& bytes = fontFiles()[path];
    std::string why;
    ALLEGRO_FILE* file = nullptr;
    if (!bytes.empty()) file = al_open_memfile(&bytes[0], static_cast<int64_t>(bytes.size()), "r");
    else file = openAsset(path, bytes, why);
    // The font closes the file when it is destroyed, and FreeType at once when it fails.
    if (file) kept = slot = al_load_ttf_font_f(file, path, size, 0);
    if (!slot) tell(path, why, "its clock and its text");
    return slot;
}
