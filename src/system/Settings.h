#pragma once

#include <string>
#include <utility>
#include <vector>

#include "input/KeyLayout.h"
#include "input/PadProfile.h"
#include "system/Options.h"

// The player's settings, from one file read through FileReader at start-up and
// taken apart by Allegro's config API. Every key is optional: a missing file or key
// means the game as it always was.
class Settings {
public:
    static constexpr int kFullVolume = 100;
    // The window's size, in % of the game's picture (shrunk to fit the screen).
    static constexpr int kMinWindowScale = 50;
    static constexpr int kMaxWindowScale = 300;
    static constexpr int kWholeScale = 100;
    using Change = std::pair<std::string, std::string>;

    // Defaults with `buildKeys` for the keys: the layout of the program's build.
    explicit Settings(const KeyLayout& buildKeys = KeyLayout::keyboard()) : keys(buildKeys), buildKeys(buildKeys) {}

    bool fullscreen = false;
    // 0 to 100; 100 plays everything as loud as the game always did.
    int musicVolume = kFullVolume;
    int effectsVolume = kFullVolume;
    PadProfile pad;
    // Each player's seven game keys; the build's unless the file sets some.
    KeyLayout keys;
    // A local game pauses when the window loses the keyboard.
    bool pauseOnFocusLoss = false;
    int windowScale = kWholeScale;
    // Steps a network game runs this machine's inputs late, unless --input-delay says.
    int inputDelay = Options::kDefaultInputDelay;
    // Hosting, ask the home router to open the port.
    bool openPort = true;
    // A join code the host keeps from one hosting to the next, as JoinCode reads it
    // ("": a fresh one each time).
    std::string joinCode;
    // The hero the computer steers in every game here (0 or 1), or kNoComputer: two
    // players, as the title's start keys choose.
    static constexpr int kNoComputer = -1;
    int computerHero = kNoComputer;

    // The settings in `path`. Each value that cannot be used keeps its default and
    // adds one line to `problems`; a missing file is no problem. Keys that cannot be
    // played together (one key twice) give one line, and the build's keys stay.
    static Settings read(const std::string& path, std::vector<std::string>& problems,
                         const KeyLayout& buildKeys = KeyLayout::keyboard());
    // Sets `key` to `value` in the file at `path` (made, with its folder, if needed),
    // keeping everything else in it, and writes it through FileWriter. False, with the
    // reason in `problem`, when the key or value is not one the game takes or the file
    // cannot be read (it is then left as it is) or written.
    static bool change(const std::string& path, const std::string& key, const std::string& value,
                       std::string& problem);
    // Every change at once, in one write, or none: also refused when the keys the file
    // would then hold, over `buildKeys`, cannot be played. An empty value takes the key
    // out of the file, back to its default.
    static bool change(const std::string& path, const std::vector<Change>& changes, std::string& problem,
                       const KeyLayout& buildKeys = KeyLayout::keyboard());

    // Whether change() would take `key` and `value`; when not, the reason in `problem`
    // (an unknown key lists the known ones). Nothing is read or written.
    static bool check(const std::string& key, const std::string& value, std::string& problem);
    // Every key the file takes, ", " between them.
    static std::string known();
    // The file's key for a player's game key: "keys1_up".
    static std::string keyName(int player, KeyLayout::Action action);

    // Takes one key's value; false, with the reason in `problem`, when it cannot.
    bool set(const std::string& key, const std::string& value, std::string& problem);

private:
    KeyLayout buildKeys;
};
