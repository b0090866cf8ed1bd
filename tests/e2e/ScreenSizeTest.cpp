// The game's picture on screens of other sizes: fullscreen with the right bars,
// back to a window, fitted to a small screen, and a whole game in a resized window.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cmath>

#include "Desktop.h"
#include "Journey.h"
#include "Picture.h"

namespace {

// The title with its picture seen through the scaling: a scaled edge pixel may be a
// blend of two game pixels, so a little less than all of it matches.
bool titleScaled(const Screenshot& shot) {
    static const Picture title = Picture::file("resources/graphics/title.png");
    return title.shownAt(shot, 0, 16, false, 4) > 0.8;
}

// The keyboard game started fullscreen on a screen of this size.
GameProcess::Options fullscreenOn(int width, int height) {
    GameProcess::Options options{keyboardProgram().path};
    options.args = {"--fullscreen"};
    options.windowWidth = width;
    options.windowHeight = height;
    return options;
}

// Share of lit pixels in a screen rectangle, for bars that must be black.
double lit(const Screenshot& screen, int x0, int y0, int x1, int y1) { return screen.litShare(x0, y0, x1, y1); }

TEST(ScreenSize, FullscreenFillsAFullHdScreenAndF11GoesBackToAWindow) {
    Desktop desktop(1920, 1080);
    ASSERT_TRUE(desktop.ok());
    GameProcess game(desktop, fullscreenOn(1920, 1080));
    ASSERT_TRUE(game.waitForWindow()) << game.errors();
    game.showGameIn(0, 0, 1920, 1080);
    Screenshot shot = game.screenshot();
    ASSERT_TRUE(waitUntil(game, Seen::titleLanded, 20.0, &shot)) << game.errors();
    game.screen().save("fullscreen-1920x1080");

    game.press("F11");
    ASSERT_TRUE(game.waitForWindow(1280, 720)) << game.errors();
    const GameProcess::Geometry at = game.geometry();
    game.showGameIn(at.x, at.y, 1280, 720);
    EXPECT_TRUE(waitUntil(game, Seen::titleLanded, 10.0, &shot));
    game.screen().save("window-after-f11");

    game.closeWindow();
    EXPECT_EQ(game.waitForExit(), 0) << game.errors();
    EXPECT_EQ(sanitizerReport(game), "");
}

TEST(ScreenSize, ASmallScreenGetsAFittedWindowAndFullscreenBarsAboveAndBelow) {
    Desktop desktop(1024, 768);
    ASSERT_TRUE(desktop.ok());
    GameProcess::Options options{cabinetProgram().path};
    // 1280 x 720 does not fit: the window opens at the largest 16:9 size that does.
    options.windowWidth = 1024;
    options.windowHeight = 576;
    GameProcess game(desktop, options);
    ASSERT_TRUE(game.waitForWindow()) << game.errors();
    const GameProcess::Geometry at = game.geometry();
    game.showGameIn(at.x, at.y, 1024, 576);
    Screenshot shot = game.screenshot();
    ASSERT_TRUE(waitUntil(game, titleScaled, 20.0, &shot)) << game.errors();
    game.screen().save("fitted-1024x768");

    // Alt+Enter: fullscreen, the 16:9 picture between black bars 96 pixels high.
    game.xdotool({"key", "alt+Return"});
    ASSERT_TRUE(game.waitForWindow(1024, 768)) << game.errors();
    game.showGameIn(0, 96, 1024, 576);
    ASSERT_TRUE(waitUntil(game, titleScaled, 10.0, &shot));
    const Screenshot screen = game.screen();
    screen.save("fullscreen-1024x768");
    EXPECT_EQ(lit(screen, 0, 0, 1024, 96), 0.0);
    EXPECT_EQ(lit(screen, 0, 672, 1024, 768), 0.0);
    EXPECT_GT(lit(screen, 0, 96, 1024, 672), 0.1);

    game.closeWindow();
    EXPECT_EQ(game.waitForExit(), 0) << game.errors();
    EXPECT_EQ(sanitizerReport(game), "");
}

// Share of the landed title's screen pixels, on a 1024x768 fullscreen, that are what a
// bilinear copy of the game-size picture would show: each the blend of the four game
// pixels around its centre, the title over black at (0, 16) in the picture.
double shareAsTheScaledPicture(const Screenshot& screen) {
    static const Picture title = Picture::file("resources/graphics/title.png");
    constexpr double kScale = 0.8;
    constexpr int kTop = 96, kTitleY = 16, kTolerance = 12;
    if (!title.ok()) return 0.0;
    const auto game = [&](int x, int y, int channel) {
        const int ty = y - kTitleY;
        if (x < 0 || x >= title.width() || ty < 0 || ty >= title.height()) return 0.0;
        const Picture::Rgba p = title.at(x, ty);
        return (channel == 0 ? p.r : channel == 1 ? p.g : p.b) * p.a / 255.0;
    };
    long near = 0, all = 0;
    // The rows the title covers, clear of its edges.
    for (int sy = kTop + static_cast<int>(kTitleY * kScale) + 2; sy < kTop + (kTitleY + 600) * kScale - 2; ++sy)
        for (int sx = 0; sx < 1024; ++sx) {
            const double gx = (sx + 0.5) / kScale - 0.5, gy = (sy - kTop + 0.5) / kScale - 0.5;
            const int x = static_cast<int>(std::floor(gx)), y = static_cast<int>(std::floor(gy));
            const double fx = gx - x, fy = gy - y;
            const Screenshot::Rgb shown = screen.at(sx, sy);
            const int seen[3] = {shown.r, shown.g, shown.b};
            bool close = true;
            for (int c = 0; c < 3; ++c) {
                const double top = game(x, y, c) * (1 - fx) + game(x + 1, y, c) * fx;
                const double bottom = game(x, y + 1, c) * (1 - fx) + game(x + 1, y + 1, c) * fx;
                close = close && std::abs(top * (1 - fy) + bottom * fy - seen[c]) <= kTolerance;
            }
            near += close;
            ++all;
        }
    return static_cast<double>(near) / all;
}

// Below game size the game draws straight onto the screen, every picture filtered; the
// title must come out as the scaled game-size picture did, with no fringe of the clear
// pixels' colours around its figures.
TEST(ScreenSize, OnASmallScreenTheTitleLooksAsTheGameSizePictureScaledDown) {
    Desktop desktop(1024, 768);
    ASSERT_TRUE(desktop.ok());
    GameProcess game(desktop, fullscreenOn(1024, 768));
    ASSERT_TRUE(game.waitForWindow()) << game.errors();
    game.showGameIn(0, 96, 1024, 576);
    ASSERT_TRUE(reachTitle(game, "small-title")) << game.errors();
    const Screenshot screen = game.screen();
    screen.save("small-title");
    // All but the twinkles drawn over the picture.
    EXPECT_GT(shareAsTheScaledPicture(screen), 0.999);

    game.closeWindow();
    EXPECT_EQ(game.waitForExit(), 0) << game.errors();
    EXPECT_EQ(sanitizerReport(game), "");
}

// Below game size the picture is drawn straight onto the screen, every picture filtered:
// a game on a small screen's fullscreen plays with its clock running, and the program
// ends cleanly after it.
TEST(ScreenSize, AGameOnASmallScreenFullscreenPlaysAndEndsCleanly) {
    Desktop desktop(1024, 768);
    ASSERT_TRUE(desktop.ok());
    GameProcess game(desktop, fullscreenOn(1024, 768));
    ASSERT_TRUE(game.waitForWindow()) << game.errors();
    game.showGameIn(0, 96, 1024, 576);
    ASSERT_TRUE(reachTitle(game, "small-fullscreen")) << game.errors();
    ASSERT_TRUE(reachInstructions(game, "small-fullscreen")) << game.errors();
    ASSERT_TRUE(reachGame(game, "small-fullscreen")) << game.errors();
    game.hold("d");
    Screenshot shot = game.screenshot();
    EXPECT_TRUE(waitUntil(game, [](const Screenshot& s) { return Seen::clock(s) >= 0 && Seen::clock(s) <= 87; },
                          20.0, &shot));
    game.release("d");
    const Screenshot screen = game.screen();
    screen.save("small-fullscreen-game");
    EXPECT_EQ(lit(screen, 0, 0, 1024, 96), 0.0);
    EXPECT_EQ(lit(screen, 0, 672, 1024, 768), 0.0);

    game.closeWindow();
    EXPECT_EQ(game.waitForExit(), 0) << game.errors();
    EXPECT_EQ(sanitizerReport(game), "");
}

// The cabinet's bare X server answers no fullscreen request: quick presses must
// neither hold up the window nor the program's end. Ten presses, then SIGTERM at once.
TEST(ScreenSize, QuickSwitchesOnABareServerNeverHoldUpTheEnd) {
    Desktop desktop(1920, 1080);
    ASSERT_TRUE(desktop.ok());
    GameProcess game(desktop, {cabinetProgram().path});
    ASSERT_TRUE(game.waitForWindow()) << game.errors();
    game.xdotool({"key", "--delay", "20", "F11", "F11", "F11", "F11", "F11", "F11", "F11", "F11", "F11", "F11"});
    const auto asked = std::chrono::steady_clock::now();
    game.signal(SIGTERM);
    EXPECT_EQ(game.waitForExit(3.0), 0) << game.errors();
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - asked).count(), 3.0);
    EXPECT_EQ(sanitizerReport(game), "");
}

// A window the player makes larger shows the picture scaled, and the game plays on
// with the keys from the title to the game-over screen and back.
TEST(ScreenSize, AWholeGamePlaysInAResizedWindow) {
    Desktop desktop(1920, 1080);
    ASSERT_TRUE(desktop.ok());
    GameProcess game(desktop, {keyboardProgram().path});
    ASSERT_TRUE(game.waitForWindow()) << game.errors();
    game.xdotool({"windowmove", std::to_string(game.windowId()), "0", "0"});
    game.xdotool({"windowsize", std::to_string(game.windowId()), "1920", "1080"});
    ASSERT_TRUE(game.waitForWindow(1920, 1080)) << game.errors();
    const GameProcess::Geometry at = game.geometry();
    game.showGameIn(at.x, at.y, 1920, 1080);

    ASSERT_TRUE(reachTitle(game, "resized")) << game.errors();
    game.screen().save("resized-title");
    ASSERT_TRUE(reachInstructions(game, "resized")) << game.errors();
    ASSERT_TRUE(reachGame(game, "resized")) << game.errors();
    // Hero 1 walks right for a while; the game screen follows.
    game.hold("d");
    Screenshot shot = game.screenshot();
    EXPECT_TRUE(waitUntil(game, [](const Screenshot& s) { return Seen::clock(s) >= 0 && Seen::clock(s) <= 87; },
                          20.0, &shot));
    game.release("d");
    game.screen().save("resized-game");
    ASSERT_TRUE(waitUntil(game, Seen::gameOver, 130.0, &shot, 1.0)) << game.errors();
    ASSERT_TRUE(waitUntilStill(game, 0, 0, 1280, 720, 10.0));
    game.screen().save("resized-game-over");
    game.press("Escape");
    EXPECT_TRUE(waitUntil(game, Seen::titleLanded, 15.0, &shot));

    game.closeWindow();
    EXPECT_EQ(game.waitForExit(), 0) << game.errors();
    EXPECT_EQ(sanitizerReport(game), "");
}

}  // namespace
