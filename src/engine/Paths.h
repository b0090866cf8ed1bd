#pragma once

#include <string>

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
    // The player's settings file ($XDG_CONFIG_HOME/<game>/settings.cfg).
    std::string settings;

    // The game's folder name under the per-user data and config folders.
    static constexpr const char* kGameFolder = "deep-dungeon-loot";

    // From the working folder, the executable's place and the environment.
    static Paths decide();
};
