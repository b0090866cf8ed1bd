#pragma once

#include <string>
#include <vector>

#include "replay/Replay.h"

// Keeps the games played: each goes whole to every file it was given (the last game's
// file, and the one asked for on the command line).
class ReplayRecorder {
public:
    explicit ReplayRecorder(std::vector<std::string> paths);

    // Writes the game to every file; a file that cannot be written gets one line on stderr.
    void keep(const Replay& game);
    // The game kept last.
    const Replay& replay() const { return last; }

private:
    std::vector<std::string> paths;
    Replay last;
};
