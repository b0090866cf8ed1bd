/*
 * Checks how a high score table is read from and written to the file "highscores" in the working
 * folder. Each test first creates a TemporaryDirectory, since the table and the helpers use that
 * relative name. Contents pass through openFrom into a table, and describe flattens its scores
 * into one string to compare. The save tests go the other way, comparing file bytes or reopening
 * what was saved.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrontendRig.h"
#include "frontend/HighScoreTable.h"
#include "heroes/Player.h"

namespace {

// In memory these are 0, 1 and 2, but the file swaps the last two: a Mage is written as 2 and a
// Rogue as 1.
const int W = Player::kWarrior;
const int M = Player::kMage;
const int R = Player::kRogue;

// The closing bar on every entry makes the row count part of the comparison; an empty table gives
// an empty string.
std::string describe(const std::vector<Score>& scores) {
    std::string all;
    for (const Score& s : scores)
        all += s.player1Name + " " + s.player2Name + " " + std::to_string(s.player1Class) + " " +
               std::to_string(s.player2Class) + " " + std::to_string(s.points) + "|";
    return all;
}

// Overwrites "highscores", so a TemporaryDirectory must already exist in the caller.
HighScoreTable openFrom(const std::string& contents) {
    TemporaryDirectory::write("highscores", contents);
    HighScoreTable table;
    table.open();
    return table;
}

struct OpenCase {
    const char* what;
    std::string file;
    std::string loaded;  // in-memory class codes
};

TEST(HighScoreTable, OpensTheFileAsFiveTokenEntriesUpToTheFirstBrokenOne) {
    const std::string sevenLines = "AAA BBB 0 0 70\nCCC DDD 0 1 60\nEEE FFF 0 2 50\nGGG HHH 1 0 40\n"
                                   "III JJJ 1 1 30\nKKK LLL 1 2 20\nMMM NNN 2 2 10\n";
    // A damaged row costs only itself: in "CCC DDD 0" followed by "EEE FFF 0 0 50", EEE stands
    // where a class code belongs, yet its own row still loads. Line breaks alone damage nothing,
    // as tokens may be split across lines. 4294967296 is 2^32, which would wrap to a plausible 0
    // in 32 bits if overflow went unchecked.
    const OpenCase cases[] = {
        {"seven lines keep the first five", sevenLines,
         "AAA BBB 0 0 70|CCC DDD 0 2 60|EEE FFF 0 1 50|GGG HHH 2 0 40|III JJJ 2 2 30|"},
        {"a letter for points on line three leaves out that row only",
         "AAA BBB 0 0 70\nCCC DDD 0 0 60\nEEE FFF 0 0 X\nGGG HHH 0 0 40\n", "AAA BBB 0 0 70|CCC DDD 0 0 60|GGG HHH 0 0 40|"},
        {"a row cut short leaves out that row only", "AAA BBB 0 0 70\nCCC DDD 0\nEEE FFF 0 0 50\n",
         "AAA BBB 0 0 70|EEE FFF 0 0 50|"},
        {"damaged rows do not count among the five",
         "A B 0 0 9\nbad\nC D 0 0 8\nE F 0 0 7\nG H 0 0 6\nI J 0 0 5\nK L 0 0 4\n",
         "A B 0 0 9|C D 0 0 8|E F 0 0 7|G H 0 0 6|I J 0 0 5|"},
        {"class codes 1 1 are two Rogues", "ABC XYZ 1 1 5\n", "ABC XYZ 2 2 5|"},
        {"file codes swap Rogue and Mage", "ABC XYZ 0 2 57\n", "ABC XYZ 0 1 57|"},
        {"line breaks anywhere", "ABC\nXYZ 0\n2\n\n57 DEF\tGHI 1\r\n0 9", "ABC XYZ 0 1 57|DEF GHI 2 0 9|"},
        {"unknown class codes kept", "ABC XYZ 7 -1 57\n", "ABC XYZ 7 -1 57|"},
        {"names other than three capitals kept", "ab-c Q 0 0 3\n", "ab-c Q 0 0 3|"},
        {"an incomplete last entry is dropped", "ABC XYZ 0 2 57\nDEF GHI 1 0\n", "ABC XYZ 0 1 57|"},
        {"points overflowing an int damage the row", "ABC XYZ 0 2 57\nDEF GHI 1 0 99999999999\n", "ABC XYZ 0 1 57|"},
        {"a class code overflowing an int", "ABC XYZ 0 2 57\nDEF GHI 4294967296 0 1\n", "ABC XYZ 0 1 57|"},
        {"a number with trailing letters is no number", "ABC XYZ 0 2 57\nDEF GHI 1 0 12ab\n", "ABC XYZ 0 1 57|"},
        {"a lone sign is no number", "ABC XYZ 0 - 57\n", ""},
        {"negative points and signed codes read", "ABC XYZ +0 -0 -5\n", "ABC XYZ 0 0 -5|"},
        {"the largest int reads", "ABC XYZ 0 0 2147483647\n", "ABC XYZ 0 0 2147483647|"},
        {"an empty file", "", ""},
        {"only whitespace", " \n\t\n", ""},
    };
    for (const OpenCase& c : cases) {
        // Made anew for each case, so no file carries over from the one before.
        TemporaryDirectory dir;
        EXPECT_EQ(describe(openFrom(c.file).scores), c.loaded) << c.what;
    }
}

TEST(HighScoreTable, OpenReplacesWhatTheTableHeld) {
    TemporaryDirectory dir;
    HighScoreTable table = openFrom("ABC XYZ 0 2 57\n");
    TemporaryDirectory::write("highscores", "DEF GHI 0 0 3\n");
    // The second open must discard the ABC row instead of appending to it.
    table.open();
    EXPECT_EQ(describe(table.scores), "DEF GHI 0 0 3|");
}

TEST(HighScoreTable, HugeTokensAreCutAndHugeFilesReadOnlyFiveEntries) {
    TemporaryDirectory dir;
    // An overlong name is cut but keeps its row, and the rest of it must be skipped for XYZ to be
    // read as the second name.
    const std::string longName(HighScoreTable::kMaxFileBytes / 2, 'N');
    HighScoreTable table = openFrom(longName + " XYZ 0 2 57\n");
    ASSERT_EQ(table.scores.size(), 1u);
    EXPECT_EQ(table.scores[0].player1Name, std::string(HighScoreTable::kMaxTokenLength, 'N'));
    EXPECT_EQ(table.scores[0].points, 57);

    // A number is not cut like a name, since dropping digits would change its value; the whole row
    // goes.
    const std::string longNumber(5 * 1024 * 1024, '1');
    EXPECT_TRUE(openFrom("ABC XYZ 0 2 " + longNumber + "\n").scores.empty());
    // Leading zeros are not worth unbounded reading either.
    EXPECT_TRUE(openFrom("ABC XYZ 0 2 " + std::string(HighScoreTable::kMaxTokenLength + 1, '0') + "\n").scores.empty());

    std::string many;
    // Points fall from 100000 to 1, so each row is distinct and the expected string proves the
    // first five were taken.
    for (int i = 0; i < 100000; ++i) many += "ABC XYZ 0 2 " + std::to_string(100000 - i) + "\n";
    table = openFrom(many);
    EXPECT_EQ(describe(table.scores),
              "ABC XYZ 0 1 100000|ABC XYZ 0 1 99999|ABC XYZ 0 1 99998|ABC XYZ 0 1 99997|ABC XYZ 0 1 99996|");
}

TEST(HighScoreTable, SavesOneLinePerEntryInFileCodes) {
    TemporaryDirectory dir;
    HighScoreTable table;
    // Score lists points first, whereas a file row ends with them. Codes 9 and -4 match no class
    // and must be written unchanged.
    table.scores = {Score{57, W, M, "ABC", "XYZ"}, Score{40, R, R, "DEF", "GHI"}, Score{3, M, W, "JKL", "MNO"},
                    Score{2, 9, -4, "odd", "x"}};
    table.save();
    EXPECT_EQ(TemporaryDirectory::read("highscores"),
              "ABC XYZ 0 2 57\nDEF GHI 1 1 40\nJKL MNO 2 0 3\nodd x 9 -4 2\n");
    EXPECT_EQ(TemporaryDirectory::listing(), "highscores ") << "no temporary file left";

    // Saving an empty table must empty the file, not leave the earlier rows in place.
    table.scores.clear();
    table.save();
    EXPECT_EQ(TemporaryDirectory::read("highscores"), "");
}

TEST(HighScoreTable, SavingRightAfterOpeningWritesTheSameBytes) {
    // Byte equality holds only for input already in the saved form: single spaces, a newline after
    // each row and no more than five rows.
    const std::string files[] = {
        "ABC XYZ 0 2 57\nDEF GHI 1 1 40\nJKL MNO 2 0 3\n",
        "AAA BBB 7 -1 10\nCCC DDD 0 0 -3\n",
        "",
    };
    for (const std::string& file : files) {
        TemporaryDirectory dir;
        openFrom(file).save();
        EXPECT_EQ(TemporaryDirectory::read("highscores"), file);
    }
}

// Whatever names a damaged table gave, what is saved reads back as the same table.
TEST(HighScoreTable, OddNamesReadBackAsSaved) {
    // The UTF-8 byte order mark. If opening dropped one at the start of the file, a name beginning
    // with another would lose it on the next read, hence the doubled mark.
    const std::string bom = "\xEF\xBB\xBF";
    // The explicit length 12 keeps the zero byte inside the name; without it the string would end
    // after "A".
    const std::string files[] = {
        bom + bom + " BBB 7 -3 5\nCCC DDD 1 1 2\n",
        bom + "\t" + bom + "X Y 0 0 1\n",
        std::string("A\0B C 0 1 2\n", 12),
    };
    for (const std::string& file : files) {
        TemporaryDirectory dir;
        const HighScoreTable first = openFrom(file);
        // Without this, two empty tables would compare equal and prove nothing.
        ASSERT_FALSE(first.scores.empty()) << file;
        first.save();
        HighScoreTable again;
        again.open();
        EXPECT_EQ(describe(again.scores), describe(first.scores)) << file;
    }
}

}  // namespace
