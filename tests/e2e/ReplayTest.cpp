// Recordings and the attract mode as a player meets them: a game played with real keys
// plays again with --replay to the same gold; the title left alone shows a demo.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "Desktop.h"
#include "Journey.h"
#include "Picture.h"

namespace {

// Runs the real program on a virtual desktop and judges it by screenshots, by the files it leaves
// in its work directory, by its error output and by its exit status. Small helpers look for
// centred yellow text and read the gold from a recording's last line, so a number on the screen
// can be checked against one in a file. The recording made by one process is handed by path to a
// second, which must reach the same gold. The other tests feed in unusable recordings, and follow
// the idle title into a demo and back to a normal game.
const Screenshot::Rgb kYellow{255, 255, 0};
constexpr int kCentreX = 640;
constexpr int kResultY = 640;
constexpr int kDemoY = 90;
// Every stored result beats any game, so nobody is asked for initials.
const char* const kTable =
    "ROB MIA 0 2 99999\n"
    "KIT JON 1 0 99999\n"
    "ELI SAM 2 1 99999\n"
    "ZOE TED 0 1 99999\n"
    "ANN BEN 1 2 99999\n";

// Half the text's width is taken off the centre to get its left edge, so a number of any length is
// looked for in the right place. A picture that could not be made counts as not shown.
bool centred(const Screenshot& shot, const Picture& text, int y) {
    return text.ok() && text.textAt(shot, kCentreX - text.width() / 2, y) > 0.9;
}

bool goldShown(const Screenshot& shot, int gold) {
    return centred(shot, Picture::text(std::to_string(gold), 32, kYellow), kResultY);
}

// The picture is made once and kept, because this runs on each screenshot of a polling loop; the
// gold's text changes with its number and is made anew.
bool demoShown(const Screenshot& shot) {
    static const Picture demo = Picture::text("DEMO", 50, kYellow);
    return centred(shot, demo, kDemoY);
}

// Both heroes' gold added up, from the recording's end line.
int recordedGold(const std::string& replay) {
    const std::vector<std::string> lines = fileLines(replay);
    // back() on an empty vector is undefined, so a missing or empty recording is answered here
    // with -1.
    if (lines.empty()) return -1;
    std::istringstream end(lines.back());
    std::string word, how;
    int step = 0, gold1 = -1, gold2 = -1;
    // "end 5400 left 120 80" gives 120 + 80 = 200. A line that stops after 120 leaves gold2 at -1,
    // and the result is -1 instead of a half sum.
    end >> word >> step >> how >> gold1 >> gold2;
    return word == "end" && gold1 >= 0 && gold2 >= 0 ? gold1 + gold2 : -1;
}

// Until the game-over screen stands still, a game being at most 90 s long.
bool waitForGameOver(GameProcess& game, const std::string& shot) {
    Screenshot last = game.screenshot();
    // 120 s leaves 30 s of slack over the longest game. The last screenshot looked at is kept in
    // last, so a timeout can be diagnosed from the saved picture.
    if (!waitUntil(game, Seen::gameOver, 120.0, &last, 1.0)) {
        last.save(shot + "-no-game-over");
        return false;
    }
    return waitUntilStill(game, 0, 0, 1280, 720, 10.0);
}

TEST(Replay, AGamePlayedWithKeysReplaysToTheSameGoldWithoutTouchingTheTable) {
    const Program& program = keyboardProgram();
    Desktop desktop;
    ASSERT_TRUE(desktop.ok());
    GameProcess played(desktop, {program.path, true, true, true, kTable});
    ASSERT_TRUE(reachTitle(played, "replay-played")) << played.errors();
    ASSERT_TRUE(reachInstructions(played, "replay-played")) << played.errors();
    ASSERT_TRUE(reachGame(played, "replay-played")) << played.errors();
    // Both heroes walk and strike a little, then the game runs out.
    const Program::Hero& h1 = program.heroes[0];
    const Program::Hero& h2 = program.heroes[1];
    played.xdotool({"keydown", h1.right, "keydown", h2.down});
    sleepFor(0.6);
    // Hero 1 turns from right to up while hero 2's down key stays held across both sleeps, so the
    // recording has overlapping keys to reproduce.
    played.xdotool({"key", h1.attack, "key", h2.attack, "keyup", h1.right, "keydown", h1.up});
    sleepFor(0.6);
    played.xdotool({"keyup", h1.up, "keyup", h2.down, "key", h1.attack, "key", h1.item1});
    ASSERT_TRUE(waitForGameOver(played, "replay-played")) << played.errors();
    const std::string replay = played.readFile("last.replay");
    const int gold = recordedGold(replay);
    // -1 means the end line could not be read; going on would compare the screens with a
    // meaningless number.
    ASSERT_GE(gold, 0) << replay;
    Screenshot over = played.screenshot();
    over.save("replay-played-game-over");
    EXPECT_TRUE(goldShown(over, gold)) << "gold " << gold;
    played.closeWindow();
    EXPECT_EQ(played.waitForExit(), 0) << played.errors();

    // The recording is read from the first process's work directory, while the table and
    // last.replay checked below are in the second's own.
    GameProcess replayed(desktop, {program.path, true, true, true, kTable, nullptr,
                                   {"--replay", played.workDir() + "/last.replay"}});
    ASSERT_TRUE(replayed.waitForWindow()) << replayed.errors();
    Screenshot start = replayed.screenshot();
    EXPECT_TRUE(waitUntil(replayed, Seen::game, 15.0, &start)) << replayed.errors();
    // The players' keys do not change a replayed game.
    replayed.xdotool({"keydown", h1.left, "key", h1.attack});
    // Hero 1's left key is still down here and stays so during the replay; if it reached the hero,
    // the game could end with other gold.
    ASSERT_TRUE(waitForGameOver(replayed, "replay-replayed")) << replayed.errors();
    over = replayed.screenshot();
    over.save("replay-replayed-game-over");
    EXPECT_TRUE(centred(over, Picture::text("The replayed game's gold:", 32, kYellow), 584));
    EXPECT_TRUE(goldShown(over, gold)) << "gold " << gold;
    replayed.press(program.players[1].forward);
    EXPECT_TRUE(waitUntil(replayed, Seen::titleLanded, 15.0)) << replayed.errors();
    EXPECT_EQ(replayed.readFile("highscores"), kTable);
    EXPECT_EQ(replayed.readFile("last.replay"), "") << "a replay is not recorded";
    // Equal gold could be a coincidence, so the program must also not have reported a different
    // ending.
    EXPECT_EQ(replayed.errors().find("ended differently"), std::string::npos) << replayed.errors();
    replayed.closeWindow();
    EXPECT_EQ(replayed.waitForExit(), 0) << replayed.errors();
    EXPECT_EQ(sanitizerReport(played), "");
    EXPECT_EQ(sanitizerReport(replayed), "");
}

TEST(Replay, AFileThatCannotBePlayedIsRefusedWithOneLine) {
    Desktop desktop;
    ASSERT_TRUE(desktop.ok());
    const std::string newer = "deep-dungeon-loot-replay 9\nseed 1\n";
    struct Refused {
        std::string name, text, reason;
    };
    // The cut recording has a good header and one step but no end line. The missing one has an
    // empty text, which below means that no file is created.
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
        // Exactly one newline: the reason must stand alone, without further messages after it.
        EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
    }
}

TEST(Attract, TitleLeftAloneShowsADemoAndAKeyBringsTheTitleBackForANormalGame) {
    const Program& program = keyboardProgram();
    Desktop desktop;
    ASSERT_TRUE(desktop.ok());
    GameProcess game(desktop, {program.path, true, true, true, kTable});
    ASSERT_TRUE(reachTitle(game, "attract")) << game.errors();
    // Thirty seconds of nothing, a one-second fade, then the demo.
    Screenshot demo = game.screenshot();
    // Both conditions must hold on the same screenshot: the label alone would not prove that a
    // game is running behind it.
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
    EXPECT_FALSE(demoShown(played));
    game.press("Escape");
    ASSERT_TRUE(waitUntil(game, Seen::titleLanded, 15.0)) << game.errors();
    // Escape cut this game short, so a recording must be there even without a game-over screen.
    EXPECT_NE(game.readFile("last.replay"), "") << "a played game is recorded";
    EXPECT_EQ(game.readFile("highscores"), kTable);
    game.closeWindow();
    EXPECT_EQ(game.waitForExit(), 0) << game.errors();
    EXPECT_EQ(sanitizerReport(game), "");
}

}  // namespace
