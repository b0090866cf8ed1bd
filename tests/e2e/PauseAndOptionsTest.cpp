// Pause in the real program: the picture dims and the clock stands still until the same
// key goes on; with no settings a focus change only lets go of the keys. And keys set on
// the options screen are saved and steer the hero, and the focus pause asked for there
// pauses the game.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "Desktop.h"
#include "Journey.h"

namespace {

constexpr int kCentreX = 640;
constexpr int kCentreY = 360;
constexpr int kWalked = 12;
constexpr double kHoldSeconds = 0.3;
// Long enough that a running clock would show another second.
constexpr double kStillSeconds = 1.5;

double now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Dimmed under the pause: the HUD's frames and the clock no longer as they are drawn.
bool paused(const Screenshot& shot) { return !Seen::game(shot) && Seen::clock(shot) < 0 && !Seen::gameOver(shot); }

// Every look for `seconds` shows the clock's place as `still` shows it.
bool clockStandsStill(GameProcess& game, const Screenshot& still) {
    const double until = now() + kStillSeconds;
    while (now() < until)
        if (!game.screenshot().sameAs(still, kCentreX - 60, 16, kCentreX + 60, 76)) return false;
    return true;
}

// Pauses (already asked for), checks that the clock stands, and goes on with `key`:
// the clock then reads what it read before the pause, give or take its second.
void pauseAndGoOn(GameProcess& game, int before, const char* key) {
    Screenshot still = game.screenshot();
    ASSERT_TRUE(waitUntil(game, paused, 5.0, &still)) << "not paused";
    EXPECT_TRUE(clockStandsStill(game, still));
    game.press(key);
    Screenshot going = game.screenshot();
    if (!waitUntil(game, [](const Screenshot& s) { return Seen::clock(s) >= 0; }, 5.0, &going)) {
        going.save(std::string("pause-never-went-on-") + key);
        FAIL() << "the game did not go on";
    }
    EXPECT_GE(Seen::clock(going), before - 1) << "the pause spent game time";
}

TEST(PauseAndOptions, PauseHoldsTheClockAndAFocusChangeAloneOnlyLetsGoOfTheKeys) {
    Desktop desktop;
    ASSERT_TRUE(desktop.ok());
    GameProcess game(desktop, {keyboardProgram().path});
    ASSERT_TRUE(reachTitle(game, "pause")) << game.errors();
    ASSERT_TRUE(reachInstructions(game, "pause")) << game.errors();
    ASSERT_TRUE(reachGame(game, "pause")) << game.errors();

    for (const char* key : {"Pause", "BackSpace"}) {
        SCOPED_TRACE(key);
        const int before = Seen::clock(game.screenshot());
        ASSERT_GE(before, 0);
        game.press(key);
        pauseAndGoOn(game, before, key);
    }

    // No setting: the game goes on in the background.
    const int before = Seen::clock(game.screenshot());
    ASSERT_TRUE(game.focusElsewhere());
    Screenshot later = game.screenshot();
    EXPECT_TRUE(waitUntil(game, [before](const Screenshot& s) { const int c = Seen::clock(s); return c >= 0 && c < before - 1; },
                          5.0, &later))
        << "the game paused without being asked to";
    game.focusGame();
    game.closeWindow();
    EXPECT_EQ(game.waitForExit(), 0) << game.errors();
    EXPECT_EQ(sanitizerReport(game), "");
}

// Where hero 1 stands once two looks a moment apart agree.
Seen::Spot standing(GameProcess& game, const int classes[2]) {
    const auto heroOne = [classes](const Screenshot& shot) {
        const Seen::Spot one = Seen::heroSprite(shot, classes[0]);
        if (one.found) return one;
        const Seen::Spot two = Seen::heroSprite(shot, classes[1]);
        return Seen::Spot{two.found, 2 * kCentreX - two.x, 2 * kCentreY - two.y};
    };
    Seen::Spot spot{false, 0, 0};
    Screenshot last = game.screenshot();
    waitUntil(game, [&](const Screenshot& shot) {
        const Seen::Spot a = heroOne(shot);
        const bool same = a.found && spot.found && std::abs(a.x - spot.x) <= 2 && std::abs(a.y - spot.y) <= 2;
        spot = a;
        return same;
    }, 6.0, &last, 0.3);
    return spot;
}

TEST(PauseAndOptions, KeysSetOnTheOptionsScreenAreSavedAndSteerAndItsFocusPausePauses) {
    Desktop desktop;
    ASSERT_TRUE(desktop.ok());
    GameProcess game(desktop, {keyboardProgram().path});
    ASSERT_TRUE(reachTitle(game, "options")) << game.errors();
    game.press("o");
    Screenshot shot = game.screenshot();
    ASSERT_TRUE(waitUntil(game, [](const Screenshot& s) { return !Seen::titleLanded(s) && s.litShare(500, 24, 780, 64) > 0.05; },
                          5.0, &shot))
        << "no options screen";
    // Down the list to the focus pause, then the four directions.
    for (int row = 0; row < 6; ++row) game.press("Down");
    game.press("Return");
    const char* const directions[] = {"u", "j", "h", "k"};
    // The arrows go on moving the list whatever player 1's keys have become.
    for (const char* key : directions) {
        game.press("Down");
        game.press("Return");
        game.press(key);
    }
    game.screenshot().save("options-set");
    game.press("Escape");
    ASSERT_TRUE(waitUntil(game, Seen::titleLanded, 10.0, &shot)) << "not back on the title";
    const std::string saved = game.readFile("config/deep-dungeon-loot/settings.cfg");
    for (const char* line : {"keys1_up=u", "keys1_down=j", "keys1_left=h", "keys1_right=k", "pause_on_focus_loss=yes"}) {
        std::string compact;
        for (char c : saved)
            if (c != ' ') compact += c;
        EXPECT_NE(compact.find(line), std::string::npos) << saved;
    }

    ASSERT_TRUE(reachInstructions(game, "options")) << game.errors();
    ASSERT_TRUE(reachGame(game, "options")) << game.errors();
    const Screenshot start = game.screenshot();
    const int classes[2] = {Seen::heroClass(start, 0), Seen::heroClass(start, 1)};
    ASSERT_GE(classes[0], 0);
    ASSERT_GE(classes[1], 0);
    // The new keys walk hero 1 wherever the maze lets it.
    const struct {
        const char* key;
        int dx, dy;
    } walks[] = {{"k", 1, 0}, {"h", -1, 0}, {"j", 0, 1}, {"u", 0, -1}};
    Seen::Spot from{true, kCentreX, kCentreY};
    bool walked = false;
    for (const auto& w : walks) {
        game.hold(w.key);
        sleepFor(kHoldSeconds);
        game.release(w.key);
        const Seen::Spot stood = standing(game, classes);
        if (!stood.found) break;
        if ((stood.x - from.x) * w.dx + (stood.y - from.y) * w.dy >= kWalked) {
            walked = true;
            break;
        }
        from = stood;
    }
    EXPECT_TRUE(walked) << "hero 1 walked under none of its new keys";

    // Asked for on the options screen: the window losing the keyboard pauses the game.
    const int before = Seen::clock(game.screenshot());
    ASSERT_TRUE(game.focusElsewhere());
    game.focusGame();
    pauseAndGoOn(game, before, "BackSpace");
    game.closeWindow();
    EXPECT_EQ(game.waitForExit(), 0) << game.errors();
    EXPECT_EQ(sanitizerReport(game), "");
}

}  // namespace
