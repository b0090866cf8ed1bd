#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "FrontendRig.h"
#include "frontend/HighScoreTable.h"
#include "heroes/Player.h"

namespace {

// An installed game keeps its table in the player's data folder: reading, writing and
// the temporary file of a save all happen there, and nothing in the working folder.
TEST(HighScoreTable, KeepsToTheFileItWasGivenAndLeavesTheWorkingFolderAlone) {
    TemporaryDirectory dir;
    ASSERT_EQ(mkdir("player", 0700), 0);
    TemporaryDirectory::write("player/highscores", "ROB MIA 0 2 50\n");
    TemporaryDirectory::write("highscores", "NOT THIS 0 0 1\n");
    HighScoreTable table;
    table.path = dir.path() + "/player/highscores";
    table.open();
    ASSERT_EQ(table.scores.size(), 1u);
    EXPECT_EQ(table.scores[0].player1Name, "ROB");

    table.scores.push_back(Score{45, Player::kWarrior, Player::kRogue, "BAA", "ZAA"});
    table.save();
    EXPECT_EQ(TemporaryDirectory::read("player/highscores"), "ROB MIA 0 2 50\nBAA ZAA 0 1 45\n");
    EXPECT_EQ(TemporaryDirectory::read("highscores"), "NOT THIS 0 0 1\n");
    EXPECT_EQ(TemporaryDirectory::listing(), "highscores player ");
    ASSERT_EQ(chdir("player"), 0);
    EXPECT_EQ(TemporaryDirectory::listing(), "highscores ") << "no temporary file left beside it";
    ASSERT_EQ(chdir(".."), 0);
}

}  // namespace
