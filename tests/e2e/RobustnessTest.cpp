// The programs never crash: without resources, with a missing or broken file among
// them, or with a damaged high-score file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "Desktop.h"
#include "Journey.h"

namespace {

// Through the front end without looking (a missing picture or font may leave the
// screens black): both start keys, then a key released on the instructions.
void enterGameBlind(GameProcess& game) {
    sleepFor(2.0);
    game.xdotool({"keydown", "1", "keydown", "2"});
    sleepFor(3.5);
    game.xdotool({"keyup", "1", "keyup", "2"});
    sleepFor(2.5);
}

// A few seconds of both heroes walking, attacking and using items.
void playAWhile(GameProcess& game, const Program& program) {
    for (int round = 0; round < 2; ++round)
        for (const Program::Hero& hero : program.heroes) {
            for (const char* key : {hero.right, hero.down, hero.left, hero.up}) {
                game.hold(key);
                sleepFor(0.25);
                game.release(key);
            }
            for (const char* key : {hero.attack, hero.item1, hero.item2}) game.press(key);
        }
}

void remove(const std::string& path) { unlink(path.c_str()); }

// An empty resources/ folder: the game is where its data should be, but every file is gone.
void removeEverything(const std::string& resources) {
    const std::string command = "find '" + resources + "' ! -type d -delete";
    if (std::system(command.c_str()) != 0) ADD_FAILURE() << command;
}

void corrupt(const std::string& path) {
    unlink(path.c_str());
    std::ofstream out(path, std::ios::binary);
    for (int i = 0; i < 4096; ++i) out.put(static_cast<char>((i * 7919) >> 3));
}

// The first bytes of the real file only, as after an interrupted copy.
void truncate(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string head(200, '\0');
    in.read(&head[0], static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<size_t>(in.gcount()));
    unlink(path.c_str());
    std::ofstream(path, std::ios::binary) << head;
}

struct BrokenResources {
    const char* name;
    const Program& program;
    std::function<void(const std::string&)> damage;
    bool hudShown;  // the HUD frames can be recognised
};

void PrintTo(const BrokenResources& c, std::ostream* os) { *os << c.name; }

class Resources : public testing::TestWithParam<BrokenResources> {};

TEST_P(Resources, GameStartsPlaysAndEndsWithoutCrashing) {
    const BrokenResources& c = GetParam();
    Desktop desktop;
    ASSERT_TRUE(desktop.ok());
    GameProcess::Options options{c.program.path};
    options.damageResources = c.damage;
    GameProcess game(desktop, options);
    ASSERT_TRUE(game.waitForWindow()) << game.errors();
    enterGameBlind(game);
    if (c.hudShown) {
        Screenshot last = game.screenshot();
        EXPECT_TRUE(waitUntil(game, Seen::game, 10.0, &last)) << game.errors();
        last.save(std::string("broken-") + c.name);
    }
    playAWhile(game, c.program);
    game.screenshot().save(std::string("broken-") + c.name + "-played");
    ASSERT_TRUE(game.running()) << game.errors();
    // Escape leaves the game for the title; released there, after its fade-in, it ends the
    // program. A hero may have fallen meanwhile (then the game ignores keys until the
    // game-over screen, which Escape also leaves), so keep pressing until it is gone.
    for (int presses = 0; presses < 12 && game.running(); ++presses) {
        game.press("Escape");
        sleepFor(1.5);
    }
    EXPECT_EQ(game.waitForExit(), 0) << game.errors();
    EXPECT_EQ(sanitizerReport(game), "");
}

const std::string kFont = "/fonts/acttfpc/ATARCC__.ttf";

INSTANTIATE_TEST_SUITE_P(
    Broken, Resources,
    testing::Values(
        BrokenResources{"NoResourcesAtAll", keyboardProgram(), removeEverything, false},
        BrokenResources{"FontMissing", cabinetProgram(), [](const std::string& r) { remove(r + kFont); }, true},
        BrokenResources{"FontCorrupt", keyboardProgram(), [](const std::string& r) { corrupt(r + kFont); }, true},
        BrokenResources{"TilesetCorrupt", cabinetProgram(),
                        [](const std::string& r) { corrupt(r + "/graphics/tileset.png"); }, true},
        BrokenResources{"HeroSheetsMissing", keyboardProgram(),
                        [](const std::string& r) {
                            for (const char* sheet : {"warrior", "mage", "rogue"})
                                remove(r + "/graphics/" + sheet + ".png");
                        },
                        true},
        BrokenResources{"MusicCorrupt", cabinetProgram(),
                        [](const std::string& r) { corrupt(r + "/music/Deep Buried Treasure.ogg"); }, true},
        BrokenResources{"MusicTruncated", keyboardProgram(),
                        [](const std::string& r) { truncate(r + "/music/Deep Buried Treasure.ogg"); }, true},
        BrokenResources{"ThemeTruncated", cabinetProgram(),
                        [](const std::string& r) { truncate(r + "/music/The Dungeon Gate.ogg"); }, true},
        BrokenResources{"SoundsCorrupt", keyboardProgram(),
                        [](const std::string& r) {
                            for (const char* sound : {"start", "title_stop", "hurt", "dagger", "fireball", "miss"})
                                corrupt(r + "/sound/" + sound + ".wav");
                        },
                        true},
        BrokenResources{"PlayerHudTruncated", cabinetProgram(),
                        [](const std::string& r) { truncate(r + "/graphics/playerhud.png"); }, false},
        BrokenResources{"TitleMissing", cabinetProgram(),
                        [](const std::string& r) { remove(r + "/graphics/title.png"); }, true}),
    [](const testing::TestParamInfo<BrokenResources>& info) { return std::string(info.param.name); });

class WithoutResources : public testing::TestWithParam<Program> {};

// Beyond a whole game of 90 s and its start.
constexpr double kLongestGame = 110.0;
constexpr double kPoll = 0.5;
constexpr double kPauseAndFade = 4.0;

// A whole game without a single resource file (an empty resources/), up to the game-over
// screen. On the keyboard build both players confirm their initials blind, which saves a
// new entry; on the cabinet build the close button ends the game-over screen.
TEST_P(WithoutResources, WholeGameReachesTheGameOverScreen) {
    const Program& program = GetParam();
    const char* table = "AAA BBB 0 2 99999\nCCC DDD 1 0 -5\n";
    Desktop desktop;
    ASSERT_TRUE(desktop.ok());
    GameProcess::Options options{program.path};
    options.damageResources = removeEverything;
    options.highscores = table;
    GameProcess game(desktop, options);
    ASSERT_TRUE(game.waitForWindow()) << game.errors();
    enterGameBlind(game);
    // The game lasts at most 90 s, less when a hero nobody steers falls; it is kept as it
    // ends. The game-over screen comes after the pause of a fall (2 s) and fades in (1 s).
    bool ended = false;
    for (double waited = 0; waited < kLongestGame && game.running() && !ended; waited += kPoll) {
        sleepFor(kPoll);
        ended = !game.readFile("last.replay").empty();
    }
    ASSERT_TRUE(ended) << game.errors();
    sleepFor(kPauseAndFade);
    ASSERT_TRUE(game.running()) << game.errors();
    if (std::string(program.name) == "keyboard") {
        for (int i = 0; i < 3; ++i) game.xdotool({"key", "--delay", "60", program.players[0].forward,
                                                  program.players[1].forward});
        game.press(program.players[0].forward);
        sleepFor(2.5);
        const std::vector<std::string> saved = fileLines(game.readFile("highscores"));
        // The new entry takes an empty place: the row below it stays.
        ASSERT_EQ(saved.size(), 3u) << game.readFile("highscores");
        EXPECT_EQ(saved[0], "AAA BBB 0 2 99999");
        std::vector<std::string> entry;
        EXPECT_TRUE(wellFormedScoreLine(saved[1], &entry)) << saved[1];
        EXPECT_EQ(entry.at(0) + " " + entry.at(1), "AAA AAA");
        EXPECT_EQ(saved[2], "CCC DDD 1 0 -5");
        sleepFor(1.0);
    }
    game.closeWindow();
    EXPECT_EQ(game.waitForExit(), 0) << game.errors();
    EXPECT_EQ(sanitizerReport(game), "");
}

INSTANTIATE_TEST_SUITE_P(Programs, WithoutResources, testing::Values(keyboardProgram(), cabinetProgram()),
                         [](const testing::TestParamInfo<Program>& info) { return programName(info.param); });

// Started where there is no resources/ folder, and with no installed data beside the
// program: one line says where the game looked, and it ends at once without a window.
TEST_P(WithoutResources, NoDataFolderAnywhereEndsWithOneLine) {
    const Program& program = GetParam();
    Desktop desktop;
    ASSERT_TRUE(desktop.ok());
    GameProcess::Options options{program.path};
    options.resources = false;
    GameProcess game(desktop, options);
    EXPECT_EQ(game.waitForExit(), 1);
    const std::string errors = game.errors();
    EXPECT_NE(errors.find(game.workDir()), std::string::npos) << errors;
    EXPECT_NE(errors.find("share/deep-dungeon-loot"), std::string::npos) << errors;
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
    EXPECT_EQ(game.readFile("highscores"), "");
    EXPECT_EQ(sanitizerReport(game), "");
}

}  // namespace
