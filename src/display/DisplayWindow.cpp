#include "display/DisplayWindow.h"

#include <cstdio>

namespace Game {

namespace {

constexpr int kWindowFlags = ALLEGRO_WINDOWED | ALLEGRO_RESIZABLE;
// The programmable pipeline lets the viewport scale pixel art sharply; a display
// without it still works, with plainer filtering.
constexpr int kShaderFlags = ALLEGRO_OPENGL | ALLEGRO_PROGRAMMABLE_PIPELINE;

ALLEGRO_DISPLAY* create(int flags, int width, int height) {
    al_set_new_display_flags(flags | kShaderFlags);
    ALLEGRO_DISPLAY* display = al_create_display(width, height);
    if (display) return display;
    al_set_new_display_flags(flags);
    return al_create_display(width, height);
}

}  // namespace

void DisplayWindow::windowSizeFor(int screenWidth, int screenHeight, int& width, int& height, int percent) {
    width = kGameWidth * percent / kWholeSize;
    height = kGameHeight * percent / kWholeSize;
    if (screenWidth <= 0 || screenHeight <= 0) return;
    if (screenWidth >= width && screenHeight >= height) return;
    Viewport fitted;
    fitted.fit(screenWidth, screenHeight);
    width = fitted.getWidth();
    height = fitted.getHeight();
}

void DisplayWindow::connect() { x11.connect(kServerPatience); }

bool DisplayWindow::open(bool fullscreen, ALLEGRO_EVENT_QUEUE* queue) {
    if (al_get_num_video_adapters() > 0 && al_get_monitor_info(0, &monitor))
        windowSizeFor(monitor.x2 - monitor.x1, monitor.y2 - monitor.y1, windowWidth, windowHeight, scale);
    else windowSizeFor(0, 0, windowWidth, windowHeight, scale);
    if (fullscreen) {
        // Made screen-sized, as where no window manager does it (a bare X cabinet).
        const bool known = monitor.x2 > monitor.x1 && monitor.y2 > monitor.y1;
        display = create(ALLEGRO_FULLSCREEN_WINDOW | ALLEGRO_RESIZABLE, known ? monitor.x2 - monitor.x1 : windowWidth,
                         known ? monitor.y2 - monitor.y1 : windowHeight);
        if (!display) std::fprintf(stderr, "failed to open fullscreen, opening a window!\n");
    }
    if (!display) display = create(kWindowFlags, windowWidth, windowHeight);
    if (!display) {
        std::fprintf(stderr, "failed to create display!\n");
        return false;
    }
    al_register_event_source(queue, al_get_display_event_source(display));
    // A size the window took before its events were listened to is taken now.
    al_acknowledge_resize(display);
    // Pictures loaded before the display existed become fast video bitmaps.
    al_convert_memory_bitmaps();
    fullscreenAsked = fullscreenWanted = (al_get_display_flags(display) & ALLEGRO_FULLSCREEN_WINDOW) != 0;
    showPointer();
    return true;
}

void DisplayWindow::setScale(int percent) {
    scale = percent;
    windowSizeFor(monitor.x2 - monitor.x1, monitor.y2 - monitor.y1, windowWidth, windowHeight, scale);
    // In fullscreen the new size waits for the window to come back.
    if (display && !fullscreenAsked && !switching) al_resize_display(display, windowWidth, windowHeight);
}

bool DisplayWindow::setFullscreen(bool on) {
    fullscreenWanted = on;
    // Merged: the switch under way goes on to this when it finishes.
    if (switching && al_get_time() - switchAskedAt < kSwitchPatience) return true;
    return startSwitch();
}

bool DisplayWindow::startSwitch() {
    switching = false;
    if (!display || fullscreenWanted == fullscreenAsked) return true;
    const bool on = fullscreenWanted;
    // Connected at the first switch: start-up has better things to do.
    if (!x11.isOpen() && !x11.open(display)) return switchByAllegro(on);
    const int width = monitor.x2 - monitor.x1;
    const int height = monitor.y2 - monitor.y1;
    if (x11.managed()) {
        x11.askFullscreen(on);
        // A window started in fullscreen has no size of its own to go back to.
        if (!on) x11.askSize(windowWidth, windowHeight);
        switching = true;
    } else if (on && width > 0 && height > 0) {
        // Without a window manager, fullscreen is the window covering the screen.
        switching = x11.askPlace(monitor.x1, monitor.y1, width, height);
    } else {
        switching = x11.askSize(windowWidth, windowHeight);
    }
    switchAskedAt = al_get_time();
    fullscreenAsked = on;
    showPointer();
    return true;
}

bool DisplayWindow::switchByAllegro(bool on) {
    const int width = al_get_display_width(display);
    const int height = al_get_display_height(display);
    // Allegro resizes no fullscreen window: the size changes while it is a window.
    if (on) coverScreen();
    if (!al_set_display_flag(display, ALLEGRO_FULLSCREEN_WINDOW, on)) {
        std::fprintf(stderr, "could not switch %s fullscreen\n", on ? "to" : "from");
        if (on) al_resize_display(display, width, height);
        fullscreenWanted = fullscreenAsked;
        return false;
    }
    if (!on) al_resize_display(display, windowWidth, windowHeight);
    fullscreenAsked = on;
    showPointer();
    return true;
}

void DisplayWindow::coverScreen() {
    const int width = monitor.x2 - monitor.x1;
    const int height = monitor.y2 - monitor.y1;
    if (width <= 0 || height <= 0) return;
    al_set_window_position(display, monitor.x1, monitor.y1);
    al_resize_display(display, width, height);
}

void DisplayWindow::showPointer() const {
    if (!display) return;
    if (isFullscreen()) al_hide_mouse_cursor(display);
    else al_show_mouse_cursor(display);
}

bool DisplayWindow::isToggleKey(const ALLEGRO_EVENT& event) const {
    const int key = event.keyboard.keycode;
    return key == ALLEGRO_KEY_F11 || (altHeld && (key == ALLEGRO_KEY_ENTER || key == ALLEGRO_KEY_PAD_ENTER));
}

bool DisplayWindow::handle(const ALLEGRO_EVENT& event) {
    switch (event.type) {
    case ALLEGRO_EVENT_KEY_DOWN:
    case ALLEGRO_EVENT_KEY_UP: {
        const bool down = event.type == ALLEGRO_EVENT_KEY_DOWN;
        const int key = event.keyboard.keycode;
        if (key == ALLEGRO_KEY_ALT || key == ALLEGRO_KEY_ALTGR) altHeld = down;
        if (!isToggleKey(event)) return false;
        if (down) setFullscreen(!fullscreenWanted);
        return true;
    }
    case ALLEGRO_EVENT_DISPLAY_RESIZE:
        if (display) {
            al_acknowledge_resize(display);
            // Targeting the backbuffer again sets up its new size for the drawing.
            al_set_target_backbuffer(display);
        }
        // The switch under way has come; presses since then go on from here.
        if (switching) startSwitch();
        return true;
    case ALLEGRO_EVENT_DISPLAY_EXPOSE:
        return true;
    case ALLEGRO_EVENT_DISPLAY_HALT_DRAWING:
        halted = true;
        if (display) al_acknowledge_drawing_halt(display);
        return true;
    case ALLEGRO_EVENT_DISPLAY_RESUME_DRAWING:
        halted = false;
        if (display) al_acknowledge_drawing_resume(display);
        return true;
    case ALLEGRO_EVENT_DISPLAY_LOST:
        halted = true;
        return true;
    case ALLEGRO_EVENT_DISPLAY_FOUND:
        // The scaled picture's texture went with the display; it is made again.
        viewport.release();
        halted = false;
        return true;
    default:
        return false;
    }
}

bool DisplayWindow::showsAnew(const ALLEGRO_EVENT& event) {
    switch (event.type) {
    case ALLEGRO_EVENT_DISPLAY_EXPOSE:
    case ALLEGRO_EVENT_DISPLAY_RESIZE:
    case ALLEGRO_EVENT_DISPLAY_SWITCH_IN:
    case ALLEGRO_EVENT_DISPLAY_SWITCH_OUT:
    case ALLEGRO_EVENT_DISPLAY_RESUME_DRAWING:
    case ALLEGRO_EVENT_DISPLAY_FOUND:
        return true;
    default:
        return false;
    }
}

void DisplayWindow::watch() {
    // Frames are drawn only when the picture changes: an uncovered window must be told.
    if (display && (x11.isOpen() || x11.open(display))) x11.watchExposure();
}

bool DisplayWindow::uncovered() { return x11.takeExposure(); }

bool DisplayWindow::beginFrame() {
    if (!display || halted) return false;
    viewport.begin(al_get_backbuffer(display));
    return true;
}

void DisplayWindow::endFrame() {
    viewport.finish();
    al_flip_display();
}

}  // namespace Game
