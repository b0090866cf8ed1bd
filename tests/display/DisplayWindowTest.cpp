/*
 * Checks how large the game's window opens and which key events get past it to a screen. The size
 * tests pass plain numbers to a static function and compare the two sizes it writes back, so they
 * open no window. The key test sends made-up events through an engine's dispatch and compares, in
 * order, what its one screen recorded.
 */
#include <gtest/gtest.h>

#include <vector>

#include "display/DisplayWindow.h"
#include "engine/Engine.h"
#include "engine/Screen.h"

namespace {

struct ScreenCase {
    int screenWidth, screenHeight;
    int width, height;
};

// The shape stays 16:9 when the screen limits it: on 1280x600 the height gives 600 * 16 / 9 =
// 1066.67, rounded to 1067. A screen of 0x0 gives the full game size.
TEST(DisplayWindowSize, OpensAtGameSizeUnlessTheScreenIsSmaller) {
    const ScreenCase cases[] = {
        {1920, 1080, 1280, 720}, {1280, 720, 1280, 720}, {1366, 768, 1280, 720}, {1024, 768, 1024, 576},
        {800, 600, 800, 450},    {1280, 600, 1067, 600}, {0, 0, 1280, 720},
    };
    for (const ScreenCase& c : cases) {
        // No case expects 0, so a size left unwritten fails.
        int width = 0, height = 0;
        Game::DisplayWindow::windowSizeFor(c.screenWidth, c.screenHeight, width, height);
        EXPECT_EQ(width, c.width) << c.screenWidth << "x" << c.screenHeight;
        EXPECT_EQ(height, c.height) << c.screenWidth << "x" << c.screenHeight;
    }
}

// The window scale setting: times the game's size, still never past the screen.
TEST(DisplayWindowSize, TheScaleSizesTheWindowWithinTheScreen) {
    // At 300 percent the game's 1280x720 asks for 3840x2160: a screen that size gets it whole, one
    // of 1920x1080 cuts it to 1920x1080.
    const struct {
        int screenWidth, screenHeight, percent, width, height;
    } cases[] = {
        {1920, 1080, 50, 640, 360},   {1920, 1080, 150, 1920, 1080}, {2560, 1440, 150, 1920, 1080},
        {1920, 1080, 300, 1920, 1080}, {3840, 2160, 300, 3840, 2160}, {1024, 768, 75, 960, 540},
    };
    for (const auto& c : cases) {
        int width = 0, height = 0;
        Game::DisplayWindow::windowSizeFor(c.screenWidth, c.screenHeight, width, height, c.percent);
        EXPECT_EQ(width, c.width) << c.screenWidth << "x" << c.screenHeight << " " << c.percent << "%";
        EXPECT_EQ(height, c.height) << c.screenWidth << "x" << c.screenHeight << " " << c.percent << "%";
    }
}

// Counts the key events that reach it.
class KeyCounter : public Game::Screen {
public:
    std::vector<int> keys;
    void start(Game::Engine*) override {}
    void stop(Game::Engine*) override {}
    // Presses and releases are recorded alike, by keycode alone.
    void handleEvents(Game::Engine*, ALLEGRO_EVENT* event) override { keys.push_back(event->keyboard.keycode); }
    void update(Game::Engine*, double) override {}
    void render(Game::Engine*, double) override {}
};

ALLEGRO_EVENT key(bool down, int keycode) {
    // Zeroed, so no modifier flag is set: only the Alt events sent before tell that Alt is held.
    ALLEGRO_EVENT event = {};
    event.type = down ? ALLEGRO_EVENT_KEY_DOWN : ALLEGRO_EVENT_KEY_UP;
    event.keyboard.keycode = keycode;
    return event;
}

// The switch keys belong to the window: no screen sees them, so the instructions'
// "any key" or a layout never takes them. Without a display the switch does nothing.
TEST(DisplayWindowKeys, F11AndAltEnterNeverReachAScreen) {
    Game::Engine engine;
    KeyCounter screen;
    engine.addScreen(0, &screen);
    const std::vector<ALLEGRO_EVENT> events = {
        key(true, ALLEGRO_KEY_F11),   key(false, ALLEGRO_KEY_F11),  key(true, ALLEGRO_KEY_ENTER),
        key(false, ALLEGRO_KEY_ENTER), key(true, ALLEGRO_KEY_ALT),  key(true, ALLEGRO_KEY_ENTER),
        key(false, ALLEGRO_KEY_ENTER), key(false, ALLEGRO_KEY_ALT), key(true, ALLEGRO_KEY_PAD_ENTER),
    };
    for (ALLEGRO_EVENT event : events) engine.dispatch(event);
    // The first Enter passes, down and up. Enter under Alt is missing with its release, while Alt
    // itself passes, and the keypad's Enter passes once Alt is up.
    const std::vector<int> seen = {ALLEGRO_KEY_ENTER, ALLEGRO_KEY_ENTER, ALLEGRO_KEY_ALT, ALLEGRO_KEY_ALT,
                                   ALLEGRO_KEY_PAD_ENTER};
    EXPECT_EQ(screen.keys, seen);
    EXPECT_FALSE(engine.displayWindow.isFullscreen());
    al_destroy_event_queue(engine.eventQueue);
}

}  // namespace
