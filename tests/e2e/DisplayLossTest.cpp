// The X server killed under the program (a crash, a lost machine) ends it with one line
// and a status that is not 0, never a crash or a hang; what a quitting signal keeps is
// kept: the game cut short as the last replay, initials being entered as they stand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Desktop.h"
#include "Journey.h"

namespace {

// The program's status when its display is lost.
constexpr int kLostDisplay = 3;
const Screenshot::Rgb kGreen{0, 255, 0};
// Where the first player's initials end on the table's last row, and its text line.
constexpr int kNamesEnd = 480;
constexpr int kLastRowTextY = 112 + 84 * 4 + 24;

class DisplayLoss : public testing::Test {
protected:
    const Program& program = keyboardProgram();

    static void expectEndedWell(GameProcess& game) {
        EXPECT_EQ(game.waitForExit(), kLostDisplay) << game.errors();
        const std::vector<std::string> lines = fileLines(game.errors());
        ASSERT_FALSE(lines.empty());
        EXPECT_NE(lines.back().find("X server"), std::string::npos) << game.errors();
        EXPECT_EQ(sanitizerReport(game), "");
    }
};

TEST_F(DisplayLoss, InAGameKeepsItAsLeft) {
    Desktop desktop;
    ASSERT_TRUE(desktop.ok());
    GameProcess game(desktop, {program.path});
    ASSERT_TRUE(reachTitle(game, "lost")) << game.errors();
    ASSERT_TRUE(reachInstructions(game, "lost")) << game.errors();
    ASSERT_TRUE(reachGame(game, "lost")) << game.errors();
    desktop.kill();
    expectEndedWell(game);
    const std::vector<std::string> lines = fileLines(game.readFile("last.replay"));
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back().compare(0, 4, "end "), 0) << lines.back();
    EXPECT_NE(lines.back().find(" left "), std::string::npos) << lines.back();
}

// A whole game played out (nobody defends the heroes) beats the table's last row and
// reaches the initials; the first player has confirmed theirs when the server goes.
TEST_F(DisplayLoss, DuringInitialsKeepsTheRowAsItStands) {
    const char* table =
        "ROB MIA 0 2 99999\n"
        "KIT JON 1 0 99998\n"
        "ELI SAM 2 1 99997\n"
        "ZOE TED 0 1 99996\n"
        "ANN BEN 0 2 -5\n";
    Desktop desktop;
    ASSERT_TRUE(desktop.ok());
    GameProcess game(desktop, {program.path, true, true, true, table});
    ASSERT_TRUE(reachTitle(game, "lost-initials")) << game.errors();
    ASSERT_TRUE(reachInstructions(game, "lost-initials")) << game.errors();
    ASSERT_TRUE(reachGame(game, "lost-initials")) << game.errors();
    ASSERT_TRUE(waitUntil(game, Seen::gameOver, 130.0, nullptr, 1.0)) << game.errors();
    // Keys count once the fade-in is over.
    ASSERT_TRUE(waitUntilStill(game, 0, 0, 1280, 720, 10.0));
    ASSERT_TRUE(Seen::congratulations(game.screenshot()));
    // The first player spells BAA and confirms it; the second has not started.
    const Program::Initials& first = program.players[0];
    for (const char* key : {first.next, first.forward, first.forward, first.forward}) game.press(key);
    const Picture confirmed = Picture::text("BAA", 32, kGreen);
    Screenshot last = game.screenshot();
    const bool seen = waitUntil(
        game,
        [&](const Screenshot& s) { return confirmed.textAt(s, kNamesEnd - confirmed.width(), kLastRowTextY) > 0.9; },
        5.0, &last);
    if (!seen) last.save("lost-initials-unconfirmed");
    ASSERT_TRUE(seen);
    desktop.kill();
    expectEndedWell(game);
    const std::vector<std::string> saved = fileLines(game.readFile("highscores"));
    ASSERT_EQ(saved.size(), 5u) << game.readFile("highscores");
    EXPECT_EQ(saved[3], "ZOE TED 0 1 99996");
    std::vector<std::string> entry;
    ASSERT_TRUE(wellFormedScoreLine(saved[4], &entry)) << saved[4];
    EXPECT_EQ(entry[0], "BAA");
    EXPECT_EQ(entry[1], "AAA");
}

}  // namespace
