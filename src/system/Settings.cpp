#include "system/Settings.h"

#include <allegro5/allegro.h>
#include <allegro5/allegro_memfile.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "input/KeyName.h"
#include "system/FileReader.h"
#include "system/FileWriter.h"
#include "system/JoinCode.h"
#include "system/Printable.h"

namespace {

// Every key with a line of comment each takes under 2 KiB; 64 KiB leaves room for
// any notes a person writes by hand, and Allegro reads that much in a few
// milliseconds. A larger file is no settings file of ours: it is refused whole
// rather than read in part, and --set leaves it alone.
const FileReader::Kind kSettingsFile = {"a settings file", 64 * 1024, false};
// Beyond the file's own size, room for what Allegro writes back: the new line and
// an "=" on each line it was missing from. Doubled while it is not enough.
constexpr std::size_t kWritingSlack = 64;
constexpr int kWritingAttempts = 4;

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
    {"pause_on_focus_loss", 0, 1, [](Settings& s, int v) { s.pauseOnFocusLoss = v != 0; }},
    {"window_scale", Settings::kMinWindowScale, Settings::kMaxWindowScale, [](Settings& s, int v) { s.windowScale = v; }},
    {"input_delay", 0, Options::kMaxInputDelay, [](Settings& s, int v) { s.inputDelay = v; }},
    {"open_port", 0, 1, [](Settings& s, int v) { s.openPort = v != 0; }},
    // 0: a second player; 1 or 2: the computer steers that hero in every game.
    {"partner", 0, 2, [](Settings& s, int v) { s.computerHero = v - 1; }},
};

// The game keys' settings: "keys1_up" to "keys2_item2", a key's name each.
const char* const kActionKeys[KeyLayout::kActions] = {"up", "down", "left", "right", "attack", "item1", "item2"};

const Key* find(const std::string& name) {
    for (const Key& key : kKeys)
        if (name == key.name) return &key;
    return nullptr;
}

// The player and action of a game key's setting; false for another name.
bool gameKey(const std::string& name, int& player, KeyLayout::Action& action) {
    for (int p = 0; p < KeyLayout::kPlayers; ++p)
        for (int a = 0; a < KeyLayout::kActions; ++a)
            if (name == Settings::keyName(p, static_cast<KeyLayout::Action>(a))) {
                player = p;
                action = static_cast<KeyLayout::Action>(a);
                return true;
            }
    return false;
}

// The one key that takes text: a standing join code for hosting.
const char* const kJoinCode = "join_code";

bool known(const std::string& name) {
    int player;
    KeyLayout::Action action;
    return find(name) || name == kJoinCode || gameKey(name, player, action);
}

// Yes/no words for the switches, or a whole number.
bool number(const std::string& text, int& value) {
    for (const char* yes : {"yes", "true", "on"})
        if (strcasecmp(text.c_str(), yes) == 0) return value = 1, true;
    for (const char* no : {"no", "false", "off"})
        if (strcasecmp(text.c_str(), no) == 0) return value = 0, true;
    // strtol would also skip leading blanks, "\v5" among them.
    if (text.empty() || std::isspace(static_cast<unsigned char>(text[0]))) return false;
    char* end = nullptr;
    errno = 0;
    const long parsed = std::strtol(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || parsed < -1000000 || parsed > 1000000) return false;
    value = static_cast<int>(parsed);
    return true;
}

std::string shown(const std::string& path) { return Printable::excerpt(path, Printable::kPath); }

// Allegro's config of the file's text; null when Allegro cannot take it.
ALLEGRO_CONFIG* parse(std::string& text) {
    if (text.empty()) return al_create_config();
    ALLEGRO_FILE* file = al_open_memfile(&text[0], static_cast<int64_t>(text.size()), "r");
    if (!file) return nullptr;
    ALLEGRO_CONFIG* config = al_load_config_file_f(file);
    al_fclose(file);
    return config;
}

// The file's new text, as Allegro writes a config out.
bool textOf(const ALLEGRO_CONFIG* config, std::size_t room, std::string& text) {
    for (int attempt = 0; attempt < kWritingAttempts; ++attempt, room *= 2) {
        text.assign(room, '\0');
        ALLEGRO_FILE* file = al_open_memfile(&text[0], static_cast<int64_t>(room), "w");
        if (!file) return false;
        const bool written = al_save_config_file_f(file, config);
        const int64_t length = al_ftell(file);
        al_fclose(file);
        if (written && length >= 0) {
            text.resize(static_cast<std::size_t>(length));
            return true;
        }
    }
    return false;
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

std::string Settings::keyName(int player, KeyLayout::Action action) {
    return "keys" + std::to_string(player + 1) + "_" + kActionKeys[action];
}

bool Settings::set(const std::string& name, const std::string& text, std::string& problem) {
    if (name == kJoinCode) {
        const std::string code = JoinCode::read(text);
        if (code.empty() && !text.empty()) {
            problem = name + " = '" + Printable::excerpt(text) + "' is not " + std::to_string(JoinCode::kLength) +
                      " of " + JoinCode::kAlphabet;
            return false;
        }
        joinCode = code;
        return true;
    }
    int player;
    KeyLayout::Action action;
    if (gameKey(name, player, action)) {
        // Nothing after the "=": the build's own key.
        const int keycode = text.empty() ? buildKeys.key(player, action) : KeyName::code(text);
        if (keycode == 0) {
            problem = name + " = '" + Printable::excerpt(text) + "' is no key's name";
            return false;
        }
        // Whether two actions share it is for the whole layout to say, once all is read.
        const std::string why = KeyLayout::unfit(keycode);
        if (!why.empty()) {
            problem = name + " = " + Printable::excerpt(text) + ": " + why;
            return false;
        }
        keys.set(player, action, keycode);
        return true;
    }
    const Key* key = find(name);
    if (!key) {
        problem = "unknown setting '" + Printable::excerpt(name) + "'";
        return false;
    }
    int value = 0;
    if (!number(text, value)) {
        problem = name + " = '" + Printable::excerpt(text) + "' is not " + (key->max == 1 ? "yes or no" : "a whole number");
        return false;
    }
    if (value < key->min || value > key->max) {
        problem = name + " = " + Printable::excerpt(text) + " is out of range " + std::to_string(key->min) + " to " + std::to_string(key->max);
        return false;
    }
    key->apply(*this, value);
    return true;
}

namespace {

// The settings a config holds, each problem a line in `problems`; `clash`: why the
// keys it sets cannot be played together ("" when they can).
Settings settingsOf(const ALLEGRO_CONFIG* config, const std::string& path, const KeyLayout& buildKeys,
                    std::vector<std::string>& problems, std::string& clash) {
    Settings settings(buildKeys);
    // Only the keys outside any section are the game's.
    ALLEGRO_CONFIG_ENTRY* entry = nullptr;
    for (const char* name = al_get_first_config_entry(config, nullptr, &entry); name;
         name = al_get_next_config_entry(&entry)) {
        const char* value = al_get_config_value(config, nullptr, name);
        std::string problem;
        if (!settings.set(name, value ? value : "", problem))
            problems.push_back(shown(path) + ": " + problem + "; " + (known(name) ? "the default stays" : "ignored"));
    }
    clash = settings.keys.problem();
    if (!clash.empty()) {
        problems.push_back(shown(path) + ": the keys set cannot all be played (" + clash + "); the build's keys stay");
        settings.keys = buildKeys;
    }
    return settings;
}

}  // namespace

Settings Settings::read(const std::string& path, std::vector<std::string>& problems, const KeyLayout& buildKeys) {
    Settings settings(buildKeys);
    if (path.empty() || !al_is_system_installed()) return settings;
    std::string text;
    std::string why;
    const FileReader::Status status = FileReader::read(path, kSettingsFile, text, why);
    if (status == FileReader::kMissing) return settings;
    ALLEGRO_CONFIG* config = status == FileReader::kRead ? parse(text) : nullptr;
    if (!config) {
        if (why.empty()) why = shown(path) + ": Allegro cannot read it";
        problems.push_back(why + "; every setting keeps its default");
        return settings;
    }
    std::string clash;
    settings = settingsOf(config, path, buildKeys, problems, clash);
    al_destroy_config(config);
    return settings;
}

std::string Settings::known() {
    // The buttons' keys, one group each, so the line stays one a terminal shows whole:
    // "pad_attack/item1/...", "pad_dpad_up/down/left/right".
    const auto group = [](const std::string& name) -> std::string {
        if (name.rfind("pad_dpad_", 0) == 0) return "pad_dpad_";
        if (name.rfind("pad_", 0) == 0 && name != "pad_dead_zone") return "pad_";
        return "";
    };
    std::string names;
    std::string last;
    for (const Key& key : kKeys) {
        const std::string name = key.name;
        const std::string prefix = group(name);
        if (!prefix.empty() && prefix == last) names += "/" + name.substr(prefix.size());
        else names += (names.empty() ? "" : ", ") + name;
        last = prefix;
    }
    return names + ", " + kJoinCode + ", keys1_up ... keys2_item2";
}

bool Settings::check(const std::string& key, const std::string& value, std::string& problem) {
    Settings scratch;
    if (scratch.set(key, value, problem)) return true;
    if (!::known(key)) problem += "; the settings are " + known();
    return false;
}

bool Settings::change(const std::string& path, const std::string& key, const std::string& value,
                      std::string& problem) {
    return change(path, std::vector<Change>{{key, value}}, problem);
}

bool Settings::change(const std::string& path, const std::vector<Change>& changes, std::string& problem,
                      const KeyLayout& buildKeys) {
    std::size_t length = 0;
    for (const Change& change : changes) {
        // Only a game key goes back to its default by an empty value.
        int player;
        KeyLayout::Action action;
        const bool removed = change.second.empty() && gameKey(change.first, player, action);
        if (!removed && !check(change.first, change.second, problem)) return false;
        length += change.first.size() + change.second.size();
    }
    std::string text;
    std::string why;
    const FileReader::Status status = FileReader::read(path, kSettingsFile, text, why);
    ALLEGRO_CONFIG* config = status == FileReader::kRead      ? parse(text)
                             : status == FileReader::kMissing ? al_create_config()
                                                              : nullptr;
    if (!config) {
        if (why.empty()) why = shown(path) + ": Allegro cannot read it";
        problem = why + "; it is left as it is";
        return false;
    }
    for (const Change& change : changes) {
        if (change.second.empty()) al_remove_config_key(config, nullptr, change.first.c_str());
        else al_set_config_value(config, nullptr, change.first.c_str(), change.second.c_str());
    }
    // The keys the file would hold must be played together.
    std::vector<std::string> problems;
    std::string clash;
    settingsOf(config, path, buildKeys, problems, clash);
    if (!clash.empty()) {
        al_destroy_config(config);
        problem = "the keys cannot all be played so (" + clash + "); nothing is written";
        return false;
    }
    const std::size_t lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
    std::string changed;
    const bool worded = textOf(config, text.size() + lines + length + changes.size() * 2 + kWritingSlack, changed);
    al_destroy_config(config);
    if (!worded) {
        problem = shown(path) + ": the new settings could not be put in words; it is left as it is";
        return false;
    }
    if (!makeFolders(path)) {
        problem = shown(path) + ": its folder cannot be made (" + std::strerror(errno) + ")";
        return false;
    }
    if (!FileWriter::write(path, changed, why)) {
        problem = why + "; the setting is not saved";
        return false;
    }
    return true;
}
