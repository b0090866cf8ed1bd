#pragma once

#include <allegro5/allegro.h>

// The X server's own view of the game's window, over a connection of our own: asks
// for fullscreen or for a place and size and never waits for the answer (the window
// comes back to Allegro as it changes, as the display's resize event), and hears when
// another window uncovered part of it.
//
// Allegro's own switch (al_set_display_flag) waits up to a second for a window manager
// to answer, and on a bare X server (a cabinet) none ever does. Allegro's own expose
// events cost a display made for them a good part of a start-up's work.
class X11Window {
public:
    X11Window() = default;
    ~X11Window();
    X11Window(const X11Window&) = delete;
    X11Window& operator=(const X11Window&) = delete;

    // Connects to the X server. A server starts over when its last client leaves and
    // refuses everyone meanwhile; so it is asked again for up to `patience` seconds.
    // Connected before Allegro, this keeps it from starting over under Allegro's feet.
    // False where no server is named or none answered.
    bool connect(double patience);
    // Takes the display's window; false where the display is no X window or there is
    // no connection.
    bool open(ALLEGRO_DISPLAY* display);
    bool isOpen() const { return connection && window; }
    // A window manager that makes windows fullscreen when asked runs on the screen.
    bool managed() const;
    // Asks the window manager to make the window fullscreen, or a window again.
    void askFullscreen(bool on) const;
    // Asks for the window's place and size; false when it has them already, so that
    // no answer will come.
    bool askPlace(int x, int y, int width, int height) const;
    bool askSize(int width, int height) const;
    // From now on, hears when parts of the window are uncovered.
    void watchExposure() const;
    // True when parts of the window were uncovered since the last call.
    bool takeExposure() const;

private:
    // Xlib's types stay out of this header: `Display` would clash with the game's names.
    struct _XDisplay* connection = nullptr;
    unsigned long window = 0;
};
