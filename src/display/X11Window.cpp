/*
 * Asks the X server for window changes and listens for exposures, over a connection of its own
 * beside Allegro's. connect() makes the connection and open() adds the window id, which the ask
 * and watch calls work on. Requests are sent without waiting for their outcome, so true from
 * askPlace() or askSize() means asked, not done.
 */
#include "display/X11Window.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <allegro5/allegro_x.h>

#include <chrono>
#include <thread>

namespace {

constexpr auto kRetryEvery = std::chrono::milliseconds(20);

// _NET_WM_STATE's actions and the source of the request (an ordinary application).
constexpr long kRemove = 0;
constexpr long kAdd = 1;
constexpr long kFromApplication = 1;

}  // namespace

X11Window::~X11Window() {
    if (connection) XCloseDisplay(connection);
}

bool X11Window::connect(double patience) {
    if (connection) return true;
    // No server named: there is nothing to wait for.
    const char* name = XDisplayName(nullptr);
    if (!name || !name[0]) return false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(patience);
    // The server is tried at least once, even with the patience of 0 that open() passes.
    while (!(connection = XOpenDisplay(nullptr)) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(kRetryEvery);
    return connection != nullptr;
}

bool X11Window::open(ALLEGRO_DISPLAY* display) {
    if (!display || !connect(0.0)) return false;
    window = al_get_x_window_id(display);
    return window != 0;
}

bool X11Window::managed() const {
    if (!connection) return false;
    // True means look up only: an atom that no client has created comes back as None, and then no
    // window manager has announced this support.
    const Atom supported = XInternAtom(connection, "_NET_SUPPORTED", True);
    const Atom fullscreen = XInternAtom(connection, "_NET_WM_STATE_FULLSCREEN", True);
    if (supported == None || fullscreen == None) return false;
    // The list of what the window manager supports, as it put it on the root window.
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    constexpr long kMostAtoms = 1024;
    const int status = XGetWindowProperty(connection, DefaultRootWindow(connection), supported, 0, kMostAtoms, False,
                                          XA_ATOM, &type, &format, &count, &after, &data);
    bool found = false;
    if (status == Success && type == XA_ATOM && format == 32 && data) {
        // Xlib hands over format 32 data as an array of longs, even where a long has 64 bits, so
        // it can be read as Atoms.
        const Atom* atoms = reinterpret_cast<const Atom*>(data);
        for (unsigned long i = 0; i < count && !found; ++i) found = atoms[i] == fullscreen;
    }
    if (data) XFree(data);
    return found;
}

void X11Window::askFullscreen(bool on) const {
    if (!connection) return;
    // Zeroed first, so data.l[2] stays 0: no second property is to change.
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(connection, "_NET_WM_STATE", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = on ? kAdd : kRemove;
    event.xclient.data.l[1] = static_cast<long>(XInternAtom(connection, "_NET_WM_STATE_FULLSCREEN", False));
    event.xclient.data.l[3] = kFromApplication;
    // Sent to the root window with these masks because the window manager listens there for such
    // requests.
    XSendEvent(connection, DefaultRootWindow(connection), False, SubstructureRedirectMask | SubstructureNotifyMask,
               &event);
    XFlush(connection);
}

bool X11Window::askPlace(int x, int y, int width, int height) const {
    XWindowAttributes now;
    if (!connection || !XGetWindowAttributes(connection, window, &now)) return false;
    // Nothing would change, so no resize event would follow; false keeps
    // DisplayWindow::startSwitch() from waiting for one. The position is relative to the parent
    // window.
    if (now.x == x && now.y == y && now.width == width && now.height == height) return false;
    XMoveResizeWindow(connection, window, x, y, width, height);
    XFlush(connection);
    return true;
}

bool X11Window::askSize(int width, int height) const {
    XWindowAttributes now;
    if (!connection || !XGetWindowAttributes(connection, window, &now)) return false;
    if (now.width == width && now.height == height) return false;
    XResizeWindow(connection, window, width, height);
    // Xlib buffers requests; without the flush this one could sit unsent until a later call.
    XFlush(connection);
    return true;
}

void X11Window::watchExposure() const {
    if (!connection) return;
    // Each client chooses its own events on a window; Allegro's stay as they are.
    XSelectInput(connection, window, ExposureMask);
    XFlush(connection);
}

bool X11Window::takeExposure() const {
    if (!connection) return false;
    bool exposed = false;
    // Empties the queue without blocking, so several exposures since the last call count as one
    // redraw.
    while (XPending(connection)) {
        XEvent event;
        XNextEvent(connection, &event);
        exposed = exposed || event.type == Expose;
    }
    return exposed;
}
