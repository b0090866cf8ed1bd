#pragma once

#include <allegro5/allegro.h>
#include <allegro5/allegro_audio.h>

#include <atomic>
#include <functional>

#include "display/DisplayWindow.h"
#include "display/GameSize.h"
#include "heroinput/StepInputs.h"
#include "input/Controls.h"

namespace Game {

class Screen;

// The program's frame: Allegro, the display, the event queue, the music and the
// fixed-step main loop that drives the current screen.
class Engine {
public:
    static constexpr int kMaxScreens = 30;
    static constexpr double kStep = StepInputs::kSeconds;
    static constexpr int kWidth = kGameWidth;
    static constexpr int kHeight = kGameHeight;
    // The most game time one pass catches up (15 updates). A pass on a loaded machine
    // may take a few frames, and that time is still played; a longer gap is a stall
    // (the process stopped, the machine suspended) that nobody saw, so it is dropped
    // and the game pauses through it instead of running it all at once.
    static constexpr double kMaxCatchUp = 0.25;

    Screen* screens[kMaxScreens] = {};
    int currentScreen = 0;
    double accumulator = 0.0;
    double lastTime = 0.0;
    bool quit = false;
    // The window's display (null until run opens it); drawn through `displayWindow`.
    ALLEGRO_DISPLAY* display = nullptr;
    DisplayWindow displayWindow;
    // Keys and pads, turned into the game's inputs for every screen.
    Controls controls;
    ALLEGRO_EVENT_QUEUE* eventQueue = nullptr;
    // The game's music and the front end's theme, streamed as they play, owned here.
    ALLEGRO_AUDIO_STREAM* music = nullptr;
    ALLEGRO_AUDIO_STREAM* theme = nullptr;

    // The loop's time source, its pause after a frame, and its wait while nothing is to
    // be drawn: until an event arrives or the time given passes. Tests swap them to run
    // the loop without waiting.
    std::function<double()> clock = al_get_time;
    std::function<void(double)> rest = al_rest;
    std::function<void(double)> wait;

    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    void addScreen(int id, Screen* screen);
    // The music streams, opened by run once the window is open and closed when the loop
    // ends: a stream's decoding thread must be gone before Allegro shuts down at exit.
    void openMusic();
    void closeMusic();
    // Opens the display (fullscreen when asked), draws the first frame, starts the
    // devices and runs the loop until quit (a screen, the close button or a quit
    // signal), then the current screen is told the program ends. False when the
    // program cannot run (no display or no event queue); the reason is already printed.
    bool run(bool fullscreen = false);
    void loop();
    // Sound, the pointer, keyboard and pads, and the music: what no first frame needs,
    // started once, by run after the first frame (or by a tool that needs them).
    void startDevices();
    void jumpScreen(int id);

    // One event, as the loop hands it on: the close button quits, the window takes
    // its own, focus loss releases everything held, the current screen gets the rest.
    void dispatch(ALLEGRO_EVENT& event);

private:
    void pass();
    // False when the display could not be drawn to.
    bool draw(double remainder);
    // Seconds until the next update is due.
    double untilNextStep() const;

    // The window does not show the current screen's last frame (a jump, an expose,
    // a resize): the next pass draws whatever the screen says.
    bool stale = true;
    // An update ran or an event reached the screen since the last frame.
    bool touched = true;
    bool devicesStarted = false;
    // The loop runs: a lost display then keeps what the current screen keeps.
    std::atomic<bool> looping{false};
};

}  // namespace Game
