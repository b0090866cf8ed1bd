#pragma once

#include <string>
#include <vector>

#include "frontend/Score.h"
#include "system/Paths.h"

// The best results, first = best, kept in ./highscores as one line per entry:
// "ABC XYZ 0 2 57" (names, both classes in file code, points).
class HighScoreTable {
public:
    static constexpr int kMaxEntries = 5;
    // The file's class codes put the Rogue at 1 and the Mage at 2.
    static constexpr int kFileWarrior = 0;
    static constexpr int kFileRogue = 1;
    static constexpr int kFileMage = 2;
    // A token longer than this is cut to it (the rest is skipped), so a hostile
    // file cannot make us hold a huge string.
    static constexpr int kMaxTokenLength = 64;
    // Five entries take well under a kilobyte; reading stops here whatever the file.
    // Far above that, so a damaged table with a name of a few megabytes still reads
    // as before, yet a gigabyte file or a device costs a blink, not seconds.
    static constexpr long kMaxFileBytes = 8L * 1024 * 1024;

    std::vector<Score> scores;
    // Where the table lives; a symbolic link is followed to its final target.
    std::string path = Paths().highscores;

    // Replaces the table with the file's first complete entries, in file order;
    // a missing, unreadable or not regular file leaves it empty (one line on stderr
    // says why, unless the file is simply not there yet).
    void open();
    // Replaces the file with the table through the game's FileWriter, so the old table
    // stays whole whatever happens. A table the player may not write is left alone.
    // False, with one line on stderr, when not saved.
    bool save() const;

    // File code to memory code and back: 1 and 2 swap, anything else stays.
    static int convertClass(int code);
};
