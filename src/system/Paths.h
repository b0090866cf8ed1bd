#pragma once

#include <string>
#include <vector>

// Where the game's files are. Decided once at start-up and handed to what needs
// them; nothing else in the game builds a path from the environment.
class Paths {
public:
    // Folder holding resources/ ("." when run from a folder that holds it).
    std::string data = ".";
    // The high-score table.
    std::string highscores = "./highscores";
    // The last game's recording, beside the high-score table.
    std::string lastReplay = "./last.replay";
    // Where two machines' games came apart, kept beside the last replay for a bug report.
    std::string lastMismatch = "./last-mismatch.txt";
    // The player's settings file ($XDG_CONFIG_HOME/<game>/settings.cfg).
    std::string settings;
    // The table a new player starts with, copied to highscores by prepare() ("" none).
    std::string defaultHighscores;
    // Why the game cannot run: its data was found nowhere ("" when it was).
    std::string error;
    // What the environment asked for and did not get, one line each for stderr
    // (a relative HOME, say).
    std::vector<std::string> notes;

    // The game's folder name under the per-user data and config folders.
    static constexpr const char* kGameFolder = "deep-dungeon-loot";
    // The default table's name in an installed data folder.
    static constexpr const char* kDefaultTable = "default-highscores";

    // What the decision is made from, so that it can be made for any situation.
    struct Places {
        std::string workDir;     // the current folder
        std::string exeDir;      // the folder holding the running program
        std::string home;        // $HOME
        std::string dataHome;    // $XDG_DATA_HOME
        std::string configHome;  // $XDG_CONFIG_HOME
        std::string accountHome; // the home folder the user database gives
    };

    // From the working folder, the executable's place and the environment.
    static Paths decide();
    static Paths decide(const Places& places);
    // The places of this process: its folder, /proc/self/exe and the environment.
    static Places here();

    // A player's first run of an installed game: makes the folder of the table and
    // fills it from the default table. A table already there is never touched.
    // "" when all went well, else one line saying what could not be done.
    std::string prepare() const;
};
