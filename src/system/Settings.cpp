#include "system/Settings.h"

#include <allegro5/allegro.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace {

constexpr int kMaxButton = 31;
constexpr int kMaxDeadZone = 95;
constexpr double kPercent = 100.0;

// One key of the file: its name, the whole numbers it takes, and where it goes.
struct Key {
    const char* name;
    int min;
    int max;
    void (*apply)(Settings& settings, int value);
};

// Buttons take -1 for "no button".
const Key kKeys[] = {
    {"fullscreen", 0, 1, [](Settings& s, int v) { s.fullscreen = v != 0; }},
    {"music_volume", 0, Settings::kFullVolume, [](Settings& s, int v) { s.musicVolume = v; }},
    {"effects_volume", 0, Settings::kFullVolume, [](Settings& s, int v) { s.effectsVolume = v; }},
    {"pad_dead_zone", 0, kMaxDeadZone, [](Settings& s, int v) { s.pad.deadZone = v / kPercent; }},
    {"pad_attack", PadProfile::kNoButton, kMaxButton, [](Settings& s, int v) { s.pad.attack = v; }},
    {"pad_item1", PadProfile::kNoButton, kMaxButton, [](Settings& s, int v) { s.pad.item1 = v; }},
    {"pad_item2", PadProfile::kNoButton, kMaxButton, [](Settings& s, int v) { s.pad.item2 = v; }},
    {"pad_forward", PadProfile::kNoButton, kMaxButton, [](Settings& s, int v) { s.pad.forward = v; }},
    {"pad_back", PadProfile::kNoButton, kMaxButton, [](Settings& s, int v) { s.pad.back = v; }},
    {"pad_start", PadProfile::kNoButton, kMaxButton, [](Settings& s, int v) { s.pad.start = v; }},
    {"pad_select", PadProfile::kNoButton, kMaxButton, [](Settings& s, int v) { s.pad.select = v; }},
    {"pad_dpad_up", PadProfile::kNoButton, kMaxButton, [](Settings& s, int v) { s.pad.dpadUp = v; }},
    {"pad_dpad_down", PadProfile::kNoButton, kMaxButton, [](Settings& s, int v) { s.pad.dpadDown = v; }},
    {"pad_dpad_left", PadProfile::kNoButton, kMaxButton, [](Settings& s, int v) { s.pad.dpadLeft = v; }},
    {"pad_dpad_right", PadProfile::kNoButton, kMaxButton, [](Settings& s, int v) { s.pad.dpadRight = v; }},
};

const Key* find(const std::string& name) {
    for (const Key& key : kKeys)
        if (name == key.name) return &key;
    return nullptr;
}

// Yes/no words for the switches, or a whole number.
bool number(const std::string& text, int& value) {
    for (const char* yes : {"yes", "true", "on"})
        if (strcasecmp(text.c_str(), yes) == 0) return value = 1, true;
    for (const char* no : {"no", "false", "off"})
        if (strcasecmp(text.c_str(), no) == 0) return value = 0, true;
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    const long parsed = std::strtol(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || parsed < -1000000 || parsed > 1000000) return false;
    value = static_cast<int>(parsed);
    return true;
}

// Makes the folders leading to `path`, as mkdir -p would.
bool makeFolders(const std::string& path) {
    for (std::size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
        const std::string folder = path.substr(0, slash);
        if (mkdir(folder.c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
    return true;
}

}  // namespace

bool Settings::set(const std::string& name, const std::string& text, std::string& problem) {
    const Key* key = find(name);
    if (!key) {
        problem = "unknown setting '" + name + "'";
        return false;
    }
    int value = 0;
    if (!number(text, value)) {
        problem = name + " = '" + text + "' is not " + (key->max == 1 ? "yes or no" : "a whole number");
        return false;
    }
    if (value < key->min || value > key->max) {
        problem = name + " = " + text + " is out of range " + std::to_string(key->min) + " to " + std::to_string(key->max);
        return false;
    }
    key->apply(*this, value);
    return true;
}

Settings Settings::read(const std::string& path, std::vector<std::string>& problems) {
    Settings settings;
    if (path.empty() || !al_is_system_installed() || access(path.c_str(), F_OK) != 0) return settings;
    // A folder or a device in its place opens but reads as nothing: it counts as unreadable.
    struct stat file;
    const bool regular = stat(path.c_str(), &file) == 0 && S_ISREG(file.st_mode);
    ALLEGRO_CONFIG* config = regular ? al_load_config_file(path.c_str()) : nullptr;
    if (!config) {
        problems.push_back(path + ": cannot be read; every setting keeps its default");
        return settings;
    }
    // Only the keys outside any section are the game's.
    ALLEGRO_CONFIG_ENTRY* entry = nullptr;
    for (const char* name = al_get_first_config_entry(config, nullptr, &entry); name;
         name = al_get_next_config_entry(&entry)) {
        const char* value = al_get_config_value(config, nullptr, name);
        std::string problem;
        if (!settings.set(name, value ? value : "", problem))
            problems.push_back(path + ": " + problem + "; " + (find(name) ? "the default stays" : "ignored"));
    }
    al_destroy_config(config);
    return settings;
}

bool Settings::change(const std::string& path, const std::string& key, const std::string& value,
                      std::string& problem) {
    Settings check;
    if (!check.set(key, value, problem)) return false;
    ALLEGRO_CONFIG* config = access(path.c_str(), F_OK) == 0 ? al_load_config_file(path.c_str()) : al_create_config();
    if (!config) {
        problem = path + " cannot be read, so it is left as it is";
        return false;
    }
    al_set_config_value(config, nullptr, key.c_str(), value.c_str());
    const bool saved = makeFolders(path) && al_save_config_file(path.c_str(), config);
    al_destroy_config(config);
    if (!saved) problem = path + " cannot be written";
    return saved;
}
