// Every way the program ends ends it well and keeps the game; a hero stops when its
// key is let go in another window. What the game-over screen keeps as the program
// ends is checked in memory, after whole games run as fast as their steps go.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "Desktop.h"
#include "Journey.h"

namespace {

constexpr int kCentreX = 640;
constexpr int kCentreY = 360;
// On the screen a hero moves half its way: the view follows the heroes' midpoint.
constexpr int kWalked = 12;
constexpr double kHoldSeconds = 0.3;
// Found directly or mirrored from the other hero, a spot may differ by a pixel or two.
constexpr int kSamePlace = 2;

class QuitAndFocus : public testing::Test {
protected:
    const Program& program = keyboardProgram();

    // Into a game; the heroes' classes are read off their portraits.
    void startGame(GameProcess& game, int classes[2]) {
        ASSERT_TRUE(reachTitle(game, "quit")) << game.errors();
        ASSERT_TRUE(reachInstructions(game, "quit")) << game.errors();
        ASSERT_TRUE(reachGame(game, "quit")) << game.errors();
        const Screenshot start = game.screenshot();
        classes[0] = Seen::heroClass(start, 0);
        classes[1] = Seen::heroClass(start, 1);
        ASSERT_GE(classes[0], 0);
        ASSERT_GE(classes[1], 0);
    }

    // Hero 1 on the screen. Under hero 2 (where both start) it is told by hero 2:
    // the view sits at their midpoint, so each mirrors the other about the centre.
    static Seen::Spot heroOne(const Screenshot& shot, const int classes[2]) {
        const Seen::Spot one = Seen::heroSprite(shot, classes[0]);
        if (one.found) return one;
        const Seen::Spot two = Seen::heroSprite(shot, classes[1]);
        return Seen::Spot{two.found, 2 * kCentreX - two.x, 2 * kCentreY - two.y};
    }

    // Where hero 1 stands once two looks half a second apart agree, or not found.
    static Seen::Spot standing(GameProcess& game, const int classes[2]) {
        for (double waited = 0; waited < 6.0; waited += 0.5) {
            const Seen::Spot a = heroOne(game.screenshot(), classes);
            sleepFor(0.5);
            const Seen::Spot b = heroOne(game.screenshot(), classes);
            if (a.found && b.found && std::abs(a.x - b.x) <= kSamePlace && std::abs(a.y - b.y) <= kSamePlace) return b;
        }
        return Seen::Spot{false, 0, 0};
    }
};

// During the game, hero 1's key is let go while another window has the keyboard: the
// hero stops.
TEST_F(QuitAndFocus, HeroStopsWhenFocusLeaves) {
    Desktop desktop;
    ASSERT_TRUE(desktop.ok());
    GameProcess game(desktop, {program.path});
    int classes[2];
    startGame(game, classes);
    if (HasFatalFailure()) return;

    const Program::Hero& keys = program.heroes[0];
    const struct {
        const char* key;
        const char* back;
        int dx, dy;
    } directions[] = {{keys.right, keys.left, 1, 0},
                      {keys.left, keys.right, -1, 0},
                      {keys.down, keys.up, 0, 1},
                      {keys.up, keys.down, 0, -1}};
    // Both heroes start on one spot in the middle, hero 2 drawn over hero 1.
    Seen::Spot from{true, kCentreX, kCentreY};
    bool done = false;
    for (const auto& d : directions) {
        SCOPED_TRACE(d.key);
        game.focusGame();
        game.hold(d.key);
        sleepFor(kHoldSeconds);
        ASSERT_TRUE(game.focusElsewhere());
        game.release(d.key);
        const Seen::Spot stopped = standing(game, classes);
        if (!stopped.found) {
            game.screenshot().save("focus-never-stopped");
            // A hero may fall early; otherwise hero 1 is still walking, or walked out of sight.
            EXPECT_TRUE(Seen::gameOver(game.screenshot())) << "hero 1 walked on after its key was let go elsewhere";
            done = true;
            break;
        }
        if ((stopped.x - from.x) * d.dx + (stopped.y - from.y) * d.dy < kWalked) {
            from = stopped;  // a wall that way
            continue;
        }
        // Back in the game the way back is open, and only a hero with no key left
        // held walks it under the opposite key (a held key would cancel it out).
        game.focusGame();
        game.hold(d.back);
        sleepFor(kHoldSeconds);
        game.release(d.back);
        const Seen::Spot back = standing(game, classes);
        ASSERT_TRUE(back.found);
        game.screenshot().save("focus-walked-back");
        EXPECT_LE((back.x - stopped.x) * d.dx + (back.y - stopped.y) * d.dy, -kWalked)
            << "hero 1 still held " << d.key;
        done = true;
        break;
    }
    EXPECT_TRUE(done) << "hero 1 could walk nowhere, or a key let go elsewhere still cancels the next";
    game.focusGame();
    game.closeWindow();
    EXPECT_EQ(game.waitForExit(), 0) << game.errors();
    EXPECT_EQ(sanitizerReport(game), "");
}

// A closed terminal or a dropped ssh session (SIGHUP), or a terminal's Ctrl+\ (SIGQUIT),
// in the middle of a game ends the program as the close button does: status 0, and the
// game cut short is kept as the last replay, ended by leaving.
TEST_F(QuitAndFocus, QuitSignalsInAGameKeepItAsLeft) {
    for (const int quitSignal : {SIGHUP, SIGQUIT}) {
        SCOPED_TRACE(quitSignal);
        Desktop desktop;
        ASSERT_TRUE(desktop.ok());
        GameProcess game(desktop, {program.path});
        int classes[2];
        startGame(game, classes);
        if (HasFatalFailure()) return;
        game.signal(quitSignal);
        EXPECT_EQ(game.waitForExit(), 0) << game.errors();
        const std::vector<std::string> lines = fileLines(game.readFile("last.replay"));
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back().compare(0, 4, "end "), 0) << lines.back();
        EXPECT_NE(lines.back().find(" left "), std::string::npos) << lines.back();
        EXPECT_EQ(sanitizerReport(game), "");
    }
}

// A write that cannot be made fails and the program goes on: a settings problem told on
// a standard error nobody reads any more (before the loop starts), and the game kept
// past the largest file the program may write. A game is then left by SIGTERM.
TEST_F(QuitAndFocus, WritesThatCannotBeMadeNeverKillTheProgram) {
    GameProcess::Options closedStderr{program.path};
    closedStderr.settings = "nonsense = 1\n";
    closedStderr.stderrClosed = true;
    GameProcess::Options smallFiles{program.path};
    // Room for the output files to open, not for the replay.
    smallFiles.fileSizeLimit = 16;
    for (const GameProcess::Options& options : {closedStderr, smallFiles}) {
        SCOPED_TRACE(options.stderrClosed ? "closed stderr" : "small files");
        Desktop desktop;
        ASSERT_TRUE(desktop.ok());
        GameProcess game(desktop, options);
        int classes[2];
        startGame(game, classes);
        if (HasFatalFailure()) return;
        game.signal(SIGTERM);
        EXPECT_EQ(game.waitForExit(), 0);
    }
}

// Allegro's built-in exit chord sends SIGTERM: the program ends the way it ends by
// the close button, with status 0, not killed by the signal.
TEST_F(QuitAndFocus, CtrlAltEndEndsTheProgramLikeTheCloseButton) {
    Desktop desktop;
    ASSERT_TRUE(desktop.ok());
    GameProcess game(desktop, {program.path});
    ASSERT_TRUE(reachTitle(game, "quit-chord")) << game.errors();
    game.xdotool({"key", "ctrl+alt+End"});
    EXPECT_EQ(game.waitForExit(), 0) << game.errors();
    EXPECT_EQ(sanitizerReport(game), "");
}

}  // namespace
