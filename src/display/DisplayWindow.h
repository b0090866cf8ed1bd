#pragma once

#include <allegro5/allegro.h>

#include "display/GameSize.h"
#include "display/Viewport.h"
#include "display/X11Window.h"

namespace Game {

// The program's window: made to fit the screen at start-up, resizable, switched
// between window and fullscreen by F11 or Alt+Enter on any screen. Every frame is
// drawn through its viewport, so the game keeps drawing its picture of game size.
//
// A switch is asked for and finishes when the window's new size comes back as an
// event; the loop goes on meanwhile. Presses during a switch are merged: when it
// finishes, the window goes on to whatever the presses asked for last.
class DisplayWindow {
public:
    ALLEGRO_DISPLAY* display = nullptr;
    Viewport viewport;

    DisplayWindow() = default;
    DisplayWindow(const DisplayWindow&) = delete;
    DisplayWindow& operator=(const DisplayWindow&) = delete;

    // Before Allegro starts: waits a moment for an X server that is starting over.
    static constexpr double kServerPatience = 2.0;
    void connect();
    // Opens the display, its events going to `queue`; false (with the reason on
    // stderr) when none can be had.
    bool open(bool fullscreen, ALLEGRO_EVENT_QUEUE* queue);
    // Takes the display's own events and the fullscreen keys; true when the event
    // was one of those and must go no further.
    bool handle(const ALLEGRO_EVENT& event);
    // True for the events after which the window must be drawn again even if the
    // picture did not change (uncovered, resized, switched to, drawable again).
    static bool showsAnew(const ALLEGRO_EVENT& event);
    // Listens to the X server for the window being uncovered; done after the first
    // frame, since start-up has better things to do.
    void watch();
    // True once after another window uncovered part of this one: it must be drawn again.
    bool uncovered();
    // Asks for fullscreen or a window; stays as it was when that fails.
    bool setFullscreen(bool on);
    // What was asked for last (the window may still be on its way).
    bool isFullscreen() const { return fullscreenAsked; }
    // A window manager that does not answer a switch within this time never will.
    static constexpr double kSwitchPatience = 1.0;

    // Frame drawing through the viewport: false when the display must not be drawn to now.
    bool beginFrame();
    void endFrame();

    // The window's size: the game's size times `percent` / 100, shrunk to fit a smaller screen.
    static constexpr int kWholeSize = 100;
    static void windowSizeFor(int screenWidth, int screenHeight, int& width, int& height, int percent = kWholeSize);
    // The window's size in % of the game's, when it opens (set before) or at once.
    int scale = kWholeSize;
    void setScale(int percent);

private:
    bool isToggleKey(const ALLEGRO_EVENT& event) const;
    // Asks for what the presses want, unless the window is that already.
    bool startSwitch();
    // Where the window is no X window: Allegro's own switch, which waits for it.
    bool switchByAllegro(bool on);
    // Makes the window the screen's size and place, for a window manager-less screen.
    void coverScreen();
    void showPointer() const;

    X11Window x11;
    // What was asked of the window last, and what the presses want (the same unless
    // presses came during a switch).
    bool fullscreenAsked = false;
    bool fullscreenWanted = false;
    // A switch was asked for at that time and its new size has not come yet.
    bool switching = false;
    double switchAskedAt = 0.0;

    // Allegro reports no modifiers with key-down events, so Alt is followed here.
    bool altHeld = false;
    // The display may not be drawn to (halted by the system, or lost until found).
    bool halted = false;
    int windowWidth = kGameWidth;
    int windowHeight = kGameHeight;
    ALLEGRO_MONITOR_INFO monitor = {};
};

}  // namespace Game
