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

    static constexpr int kNoRow = -1;

    std::vector<Score> scores;
    // False after an open that found a file it could not read: such a table is never
    // written over, so a passing fault cannot wipe the results.
    bool readable = true;
    // Where the table lives; a symbolic link is followed to its final target.
    std::string path = Paths().highscores;

    // Replaces the table with the file's first five intact entries, in file order. A
    // damaged entry is left out from its first line to its last, and the rows after it
    // stay; one line on stderr tells of them. A missing, unreadable or not regular file
    // leaves it empty (one line on stderr says why, unless it is simply not there yet).
    void open();
    // Reads the file only to show it, saying nothing of damage (the game-over screen does).
    void peek() { read(false); }
    // Replaces the file with the table through the game's FileWriter, so the old table
    // stays whole whatever happens. A table the player may not write is left alone.
    // False, with one line on stderr, when not saved.
    bool save() const;

    // Puts `entry` on the first row with fewer points, or on an empty place below the
    // rows (which takes any result); a full table drops its last row for it. The rows
    // are then sorted by points, stably. The entry's row, or kNoRow if it has none.
    int place(const Score& entry);
    // Places `entry` in the table as the file holds it now and saves it, all under a
    // lock shared with every other game, so a result saved meanwhile is kept. A file
    // that cannot be read is left as it is. `row` is where the entry went, or kNoRow.
    // False, with one line on stderr, when not saved.
    bool record(const Score& entry, int& row);

    // File code to memory code and back: 1 and 2 swap, anything else stays.
    static int convertClass(int code);

private:
    void read(bool tellDamage);
};
