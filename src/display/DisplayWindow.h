#pragma once

#include <allegro5/allegro.h>

#include "display/Viewport.h"

namespace Game {

// The program's window: made to fit the screen at start-up, resizable, switched
// between window and fullscreen by F11 or Alt+Enter on any screen. Every frame is
// drawn through its viewport, so the game keeps drawing its 1280 x 720 picture.
class DisplayWindow {
public:
    ALLEGRO_DISPLAY* display = nullptr;
    Viewport viewport;

    DisplayWindow() = default;
    DisplayWindow(const DisplayWindow&) = delete;
    DisplayWindow& operator=(const DisplayWindow&) = delete;

    // Opens the display, its events going to `queue`; false (with the reason on
    // stderr) when none can be had.
    bool open(bool fullscreen, ALLEGRO_EVENT_QUEUE* queue);
    // Takes the display's own events and the fullscreen keys; true when the event
    // was one of those and must go no further.
    bool handle(const ALLEGRO_EVENT& event);
    // True for the events after which the window must be drawn again even if the
    // picture did not change (uncovered, resized, switched to, drawable again).
    static bool showsAnew(const ALLEGRO_EVENT& event);
    // Switches between window and fullscreen; stays as it was when that fails.
    bool setFullscreen(bool on);
    bool isFullscreen() const;

    // Frame drawing through the viewport: false when the display must not be drawn to now.
    bool beginFrame();
    void endFrame();

    // The window's size when it opens: the game's size, shrunk to fit a smaller screen.
    static void windowSizeFor(int screenWidth, int screenHeight, int& width, int& height);

private:
    bool isToggleKey(const ALLEGRO_EVENT& event) const;
    // Makes the window the screen's size and place, for a window manager-less screen.
    void coverScreen();
    void showPointer() const;

    // Allegro reports no modifiers with key-down events, so Alt is followed here.
    bool altHeld = false;
    // The display may not be drawn to (halted by the system, or lost until found).
    bool halted = false;
    int windowWidth = Viewport::kGameWidth;
    int windowHeight = Viewport::kGameHeight;
    ALLEGRO_MONITOR_INFO monitor = {};
};

}  // namespace Game
