// A whole game left to run out its 90 seconds in the real program under real keys, up
// to the game-over screen, the initials entry and the high-score file; and a recorded
// game played back without a sound device. The other builds' and tables' whole games
// run in memory, as fast as their steps go.
#include <gtest/gtest.h>

#include "Desktop.h"
#include "Journey.h"

namespace {

const Screenshot::Rgb kGreen{0, 255, 0};
// The names of table row `row` end at x 480 and start at x 800; the text line is 12 below the row.
constexpr int kNamesEnd = 480;
constexpr int kNamesStart = 800;

int rowTextY(int row) { return 112 + 84 * row + 24; }

// The file's class code for a hero class: the file puts the Rogue at 1 and the Mage at 2.
int fileClass(int heroClass) { return heroClass == 1 ? 2 : heroClass == 2 ? 1 : heroClass; }

// A short recorded game: a hero falls after ten seconds.
const std::string kShortGame = std::string(PROJECT_ROOT) + "/tests/play/fixtures/game6.replay";

class CompleteGame : public testing::Test {
protected:
    const Program& program = keyboardProgram();
    std::string shot(const std::string& what) const { return std::string(program.name) + "-" + what; }

    // From the title into a game, then until the game-over screen stands still.
    // The classes of the two heroes are read off their portraits on the way.
    void playUntilGameOver(GameProcess& game, int classes[2]) {
        ASSERT_TRUE(reachTitle(game, shot("complete"))) << game.errors();
        ASSERT_TRUE(reachInstructions(game, shot("complete"))) << game.errors();
        ASSERT_TRUE(reachGame(game, shot("complete"))) << game.errors();
        const Screenshot start = game.screenshot();
        classes[0] = Seen::heroClass(start, 0);
        classes[1] = Seen::heroClass(start, 1);
        // The clock runs down to the end, unless a hero falls first (nobody defends
        // them); a look at the last seconds on the way when they come.
        Screenshot late = start;
        EXPECT_TRUE(waitUntil(
            game,
            [](const Screenshot& s) {
                const int c = Seen::clock(s);
                return (c >= 0 && c <= 10) || Seen::gameOver(s);
            },
            120.0, &late, 1.0));
        late.save(shot("last-seconds"));
        Screenshot over = late;
        ASSERT_TRUE(waitUntil(game, Seen::gameOver, 40.0, &over, 0.5)) << game.errors();
        // Keys count once the fade-in is over.
        ASSERT_TRUE(waitUntilStill(game, 0, 0, 1280, 720, 10.0));
        game.screenshot().save(shot("game-over"));
    }
};

TEST_F(CompleteGame, NewHighScoreTakesBothPlayersInitialsAndIsSaved) {
    const char* table =
        "ROB MIA 0 2 99999\n"
        "KIT JON 1 0 99998\n"
        "ELI SAM 2 1 99997\n"
        "ZOE TED 0 1 99996\n"
        "AAA BBB 0 2 -5\n";
    Desktop desktop;
    ASSERT_TRUE(desktop.ok());
    GameProcess game(desktop, {program.path, true, true, true, table});
    int classes[2];
    playUntilGameOver(game, classes);
    if (HasFatalFailure()) return;
    EXPECT_TRUE(Seen::congratulations(game.screenshot()));

    // Both players at once, each with their own keys: the first spells CBZ, the second
    // goes forward and back and spells ZDA.
    const Program::Initials& p1 = program.players[0];
    const Program::Initials& p2 = program.players[1];
    for (const char* key : {p1.next, p2.forward, p1.next, p2.back, p1.forward, p2.previous, p1.next, p2.forward,
                            p1.forward, p2.next, p1.previous, p2.next, p2.next, p1.forward, p2.forward})
        game.press(key);
    sleepFor(0.5);
    // The first player has confirmed, the second has not: nobody can leave yet.
    game.press(p1.forward);
    game.press(p1.back);
    sleepFor(1.5);
    Screenshot entering = game.screenshot();
    entering.save(shot("initials-half"));
    EXPECT_TRUE(Seen::gameOver(entering));
    EXPECT_GT(Picture::text("CBZ", 32, kGreen).textAt(entering, kNamesEnd - Picture::text("CBZ", 32, kGreen).width(),
                                                      rowTextY(4)),
              0.9);

    game.press(p2.forward);
    sleepFor(0.5);
    const Screenshot confirmed = game.screenshot();
    confirmed.save(shot("initials-confirmed"));
    EXPECT_GT(Picture::text("ZDA", 32, kGreen).textAt(confirmed, kNamesStart, rowTextY(4)), 0.9);

    // Confirmed by both: a forward key fades to the title and the table is saved.
    game.press(p2.forward);
    ASSERT_TRUE(waitUntil(game, Seen::titleLanded, 15.0)) << game.errors();
    const std::vector<std::string> saved = fileLines(game.readFile("highscores"));
    ASSERT_EQ(saved.size(), 5u) << game.readFile("highscores");
    EXPECT_EQ(saved[0], "ROB MIA 0 2 99999");
    EXPECT_EQ(saved[1], "KIT JON 1 0 99998");
    EXPECT_EQ(saved[2], "ELI SAM 2 1 99997");
    EXPECT_EQ(saved[3], "ZOE TED 0 1 99996");
    std::vector<std::string> entry;
    ASSERT_TRUE(wellFormedScoreLine(saved[4], &entry)) << saved[4];
    EXPECT_EQ(entry[0], "CBZ");
    EXPECT_EQ(entry[1], "ZDA");
    EXPECT_EQ(entry[2], std::to_string(fileClass(classes[0])));
    EXPECT_EQ(entry[3], std::to_string(fileClass(classes[1])));
    EXPECT_GE(std::stoi(entry[4]), 0);

    game.closeWindow();
    EXPECT_EQ(game.waitForExit(), 0) << game.errors();
    EXPECT_EQ(sanitizerReport(game), "");
}

// Without a sound device, silently: a recorded game plays to its game-over screen, one
// forward key leaves, and the file is left exactly as it was.
TEST_F(CompleteGame, ARecordedGameEndsOnTheGameOverScreenEvenWithoutSound) {
    const char* table =
        "ROB MIA 0 2 99999\n"
        "KIT JON 1 0 99999\n"
        "ELI SAM 2 1 99999\n"
        "ZOE TED 0 1 99999\n"
        "ANN BEN 1 2 99999\n";
    Desktop desktop;
    ASSERT_TRUE(desktop.ok());
    GameProcess game(desktop, {program.path, true, false, true, table, nullptr, {"--replay", kShortGame}});
    ASSERT_TRUE(game.waitForWindow()) << game.errors();
    Screenshot over = game.screenshot();
    ASSERT_TRUE(waitUntil(game, Seen::gameOver, 40.0, &over, 0.5)) << game.errors();
    ASSERT_TRUE(waitUntilStill(game, 0, 0, 1280, 720, 10.0));
    game.screenshot().save(shot("silent-game-over"));
    EXPECT_FALSE(Seen::congratulations(game.screenshot()));

    game.press(program.players[1].forward);
    ASSERT_TRUE(waitUntil(game, Seen::titleLanded, 15.0)) << game.errors();
    EXPECT_EQ(game.readFile("highscores"), table);

    game.closeWindow();
    EXPECT_EQ(game.waitForExit(), 0) << game.errors();
    EXPECT_EQ(sanitizerReport(game), "");
}

}  // namespace
