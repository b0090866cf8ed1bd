// Recordings and the attract mode as a player meets them: a recorded game plays again
// with --replay to its recorded gold; the title left alone shows a demo. That a game
// played with keys replays the same is checked in memory, step by step.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Desktop.h"
#include "Journey.h"
#include "Picture.h"

namespace {

const Screenshot::Rgb kYellow{255, 255, 0};
// Half of the 1280-pixel game picture, so text placed by this default sits in the middle of the
// screen.
constexpr int kCentreX = 640;
// The game-over page's result: the gold under how the game ended, the line along the bottom.
constexpr int kGoldX = 160;
constexpr int kGoldY = 284;
constexpr int kMessageY = 588;
constexpr int kDemoY = 90;

// The x passed in is the text's middle, so half its width is taken off to get the left edge. A
// picture that could not be made counts as not shown. More than 0.9 must match, which leaves room
// for a few differing pixels.
bool centred(const Screenshot& shot, const Picture& text, int y, int x = kCentreX) {
    return text.ok() && text.textAt(shot, x - text.width() / 2, y) > 0.9;
}

bool goldShown(const Screenshot& shot, int gold) {
    return centred(shot, Picture::text(std::to_string(gold), 32, kYellow), kGoldY, kGoldX);
}

bool demoShown(const Screenshot& shot) {
    // The word never changes, so it is drawn once and kept, as waitUntil calls this again on every
    // poll. goldShown has to draw its number anew on each call.
    static const Picture demo = Picture::text("DEMO", 50, kYellow);
    return centred(shot, demo, kDemoY);
}

// Both heroes' gold added up, from the recording's end line.
int recordedGold(const std::string& replay) {
    const std::vector<std::string> lines = fileLines(replay);
    // A missing recording arrives here as empty text, and the -1 stops the test at its ASSERT_GE
    // before a game is started.
    if (lines.empty()) return -1;
    std::istringstream end(lines.back());
    std::string word, how;
    int step = 0, gold1 = -1, gold2 = -1;
    // The line holds five fields: "end 900 fell 120 45" gives 120 + 45 = 165. If it stops before
    // the second gold, that one keeps its -1 and the whole result is -1.
    end >> word >> step >> how >> gold1 >> gold2;
    return word == "end" && gold1 >= 0 && gold2 >= 0 ? gold1 + gold2 : -1;
}

// A short recorded game with gold: a hero falls after 33 seconds.
const std::string kShortGame = std::string(PROJECT_ROOT) + "/tests/play/fixtures/game5.replay";

std::string fileText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    // A file that cannot be opened puts nothing into the stream, so the caller gets an empty
    // string and no error.
    text << in.rdbuf();
    return text.str();
}

TEST(Replay, ARecordedGameReplaysToItsGoldWithoutTouchingTheTable) {
    const Program& program = keyboardProgram();
    const int gold = recordedGold(fileText(kShortGame));
    ASSERT_GE(gold, 0) << kShortGame;
    Desktop desktop;
    ASSERT_TRUE(desktop.ok());
    GameProcess replayed(desktop, {program.path, true, true, true, kUnbeatableTable, nullptr, {"--replay", kShortGame}});
    ASSERT_TRUE(replayed.waitForWindow()) << replayed.errors();
    Screenshot start = replayed.screenshot();
    EXPECT_TRUE(waitUntil(replayed, Seen::game, 15.0, &start)) << replayed.errors();
    // The players' keys do not change a replayed game.
    replayed.xdotool({"keydown", program.heroes[0].left, "key", program.heroes[0].attack});
    Screenshot over = replayed.screenshot();
    // The recorded game lasts about 33 seconds, so 40 leaves some room. The left key stays down
    // all this while.
    ASSERT_TRUE(waitUntil(replayed, Seen::gameOver, 40.0, &over, 0.5)) << replayed.errors();
    // The game-over page can be recognised before it has settled, so its text is compared only on
    // a fresh screenshot taken once nothing moves.
    ASSERT_TRUE(waitUntilStill(replayed, 0, 0, 1280, 720, 10.0));
    replayed.xdotool({"keyup", program.heroes[0].left});
    over = replayed.screenshot();
    over.save("replay-replayed-game-over");
    EXPECT_TRUE(centred(over, Picture::text("A replayed game: the table stays as it is.", 24, kYellow), kMessageY));
    EXPECT_TRUE(goldShown(over, gold)) << "gold " << gold;
    replayed.press(program.players[1].forward);
    EXPECT_TRUE(waitUntil(replayed, Seen::titleLanded, 15.0)) << replayed.errors();
    // The whole file is compared, so an added, lost or reordered row would fail too.
    EXPECT_EQ(replayed.readFile("highscores"), kUnbeatableTable);
    EXPECT_EQ(replayed.readFile("last.replay"), "") << "a replay is not recorded";
    EXPECT_EQ(replayed.errors().find("ended differently"), std::string::npos) << replayed.errors();
    replayed.closeWindow();
    EXPECT_EQ(replayed.waitForExit(), 0) << replayed.errors();
    EXPECT_EQ(sanitizerReport(replayed), "");
}

TEST(Replay, AFileThatCannotBePlayedIsRefusedWithOneLine) {
    Desktop desktop;
    ASSERT_TRUE(desktop.ok());
    const std::string newer = "deep-dungeon-loot-replay 9\nseed 1\n";
    struct Refused {
        std::string name, text, reason;
    };
    // An empty text means the file is never created, which makes the missing case. The cut one has
    // a good start and one line of play but no end line.
    const Refused cases[] = {{"missing.replay", "", "No such file"},
                             {"newer.replay", newer, "newer version"},
                             {"cut.replay", "deep-dungeon-loot-replay 1\nseed 1\nclasses 0 1\n5 1 0\n", "cut short"},
                             {"other.replay", "ROB MIA 0 2 99999\n", "not a replay"}};
    for (const Refused& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::pair<std::string, std::string>> files;
        if (!c.text.empty()) files.emplace_back(c.name, c.text);
        GameProcess game(desktop,
                         {keyboardProgram().path, true, true, true, nullptr, nullptr, {"--replay", c.name}, files});
        EXPECT_EQ(game.waitForExit(), 1);
        const std::string errors = game.errors();
        EXPECT_NE(errors.find(c.reason), std::string::npos) << errors;
        // Exactly one line break: the reason alone, with no second message after it.
        EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
    }
}

TEST(Attract, TitleLeftAloneShowsADemoAndAKeyBringsTheTitleBackForANormalGame) {
    const Program& program = keyboardProgram();
    Desktop desktop;
    ASSERT_TRUE(desktop.ok());
    GameProcess game(desktop, {program.path, true, true, true, kUnbeatableTable});
    ASSERT_TRUE(reachTitle(game, "attract")) << game.errors();
    // Thirty seconds of nothing, a one-second fade, then the demo.
    Screenshot demo = game.screenshot();
    // Both must hold in the same screenshot: the word DEMO and a running game. The 60 seconds
    // cover the idle wait and the fade with time to spare.
    ASSERT_TRUE(waitUntil(
        game, [](const Screenshot& s) { return demoShown(s) && Seen::game(s); }, 60.0, &demo, 0.25))
        << game.errors();
    demo.save("attract-demo");
    EXPECT_EQ(game.readFile("last.replay"), "") << "a demo is not recorded";

    game.press("q");
    Screenshot title = game.screenshot();
    ASSERT_TRUE(waitUntil(game, Seen::titleLanded, 15.0, &title)) << game.errors();
    ASSERT_TRUE(reachTitle(game, "attract-back")) << game.errors();
    ASSERT_TRUE(reachInstructions(game, "attract")) << game.errors();
    ASSERT_TRUE(reachGame(game, "attract")) << game.errors();
    const Screenshot played = game.screenshot();
    played.save("attract-normal-game");
    // The same check that found the demo must now fail, which shows the mark is gone from a game
    // started with keys.
    EXPECT_FALSE(demoShown(played));
    game.press("Escape");
    ASSERT_TRUE(waitUntil(game, Seen::titleLanded, 15.0)) << game.errors();
    // The file was empty after the demo, so what it holds now comes from the game just left with
    // Escape.
    EXPECT_NE(game.readFile("last.replay"), "") << "a played game is recorded";
    EXPECT_EQ(game.readFile("highscores"), kUnbeatableTable);
    game.closeWindow();
    EXPECT_EQ(game.waitForExit(), 0) << game.errors();
    EXPECT_EQ(sanitizerReport(game), "");
}

}  // namespace
