// A still screen is not drawn again until something changes: a window that covered it
// and went away must still leave the picture whole.
#include <gtest/gtest.h>
// After gtest: Xlib's macros would clash with its names.
#include <X11/Xlib.h>

#include "Desktop.h"
#include "Journey.h"

namespace {

TEST(StillScreen, TheInstructionsComeBackWhenAWindowOverThemGoesAway) {
    Desktop desktop;
    ASSERT_TRUE(desktop.ok());
    GameProcess game(desktop, {keyboardProgram().path});
    ASSERT_TRUE(reachTitle(game, "still")) << game.errors();
    ASSERT_TRUE(reachInstructions(game, "still")) << game.errors();
    ASSERT_TRUE(waitUntilStill(game, 0, 0, 1280, 720, 10.0));

    // Another client's plain white window over most of the game, then gone again.
    Display* x = desktop.x();
    const Window cover = XCreateSimpleWindow(x, DefaultRootWindow(x), 100, 100, 1080, 520, 0, 0,
                                             WhitePixel(x, DefaultScreen(x)));
    XSetWindowAttributes noManager;
    noManager.override_redirect = True;
    XChangeWindowAttributes(x, cover, CWOverrideRedirect, &noManager);
    XMapRaised(x, cover);
    XSync(x, False);
    Screenshot shot = game.screenshot();
    const auto covered = [](const Screenshot& s) { return s.shareOf({255, 255, 255}, 200, 200, 1000, 500, 0) > 0.99; };
    ASSERT_TRUE(waitUntil(game, covered, 10.0, &shot));
    XDestroyWindow(x, cover);
    XSync(x, False);
    EXPECT_TRUE(waitUntil(game, Seen::instructions, 10.0, &shot)) << "the uncovered part was never drawn again";
    shot.save("still-uncovered");

    game.closeWindow();
    EXPECT_EQ(game.waitForExit(), 0) << game.errors();
    EXPECT_EQ(sanitizerReport(game), "");
}

}  // namespace
