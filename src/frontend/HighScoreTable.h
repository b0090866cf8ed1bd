#pragma once

#include <string>
#include <vector>

#include "frontend/Score.h"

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

    std::vector<Score> scores;
    // The file, decided at start-up.
    std::string path = "./highscores";

    // Replaces the table with the file's first complete entries, in file order;
    // a missing or unreadable file leaves it empty.
    void open();
    // Replaces the file with the table. The new table goes to a temporary file
    // first and is renamed over the old one, so a crash or a failed write never
    // leaves a half-written table: the file holds either the old or the new one.
    void save() const;

    // File code to memory code and back: 1 and 2 swap, anything else stays.
    static int convertClass(int code);
};
