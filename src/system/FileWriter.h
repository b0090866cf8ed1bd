#pragma once

#include <string>

// Writes every file the game keeps: the high-score table, replays, the settings.
// A symbolic link is followed to its final target, which is replaced whole: the new
// text goes to a temporary beside it, reaches the disk and is renamed over it, so the
// file holds the old text or the new, never a part, whenever the program is stopped.
// Where no rename is possible (a folder the player may not write, a file mounted on
// its own, a disk too full for a second copy) the file is rewritten in place. Only a
// regular file is ever replaced: a device or a FIFO is written where it is, a folder
// is refused. The file keeps its permissions, and its owner where the player may give it.
class FileWriter {
public:
    // A save writes "<file>.saving-XXXXXX" beside the file, locked (flock) until it is
    // renamed. One left by a save that was killed is removed by the next save of that
    // file; one another save is still writing is left alone.
    static constexpr const char* kTemporaryInfix = ".saving-";

    // False, with "<target>: <reason>" in `why`, when the file was not written.
    static bool write(const std::string& path, const std::string& text, std::string& why);
};
