#pragma once

#include <allegro5/allegro.h>
#include <allegro5/allegro_audio.h>

#include <functional>

#include "display/DisplayWindow.h"
#include "input/Controls.h"

namespace Game {

class Screen;

// The program's frame: Allegro, the display, the event queue, the music and the
// fixed-step main loop that drives the current screen.
class Engine {
public:
    static constexpr int kMaxScreens = 30;
    static constexpr double kStep = 1.0 / 60.0;
    static constexpr int kWidth = 1280;
    static constexpr int kHeight = 720;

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
    ALLEGRO_SAMPLE* music = nullptr;

    // The loop's time source and pause; tests swap them to run the loop without waiting.
    std::function<double()> clock = al_get_time;
    std::function<void(double)> rest = al_rest;

    Engine();

    void addScreen(int id, Screen* screen);
    // Opens the display (fullscreen when asked) and runs the loop until quit (a screen,
    // the close button or a quit signal), then the current screen is told the program
    // ends. False when the program cannot run (no display or no event queue); the
    // reason is already printed.
    bool run(bool fullscreen = false);
    void loop();
    void jumpScreen(int id);

    // One event, as the loop hands it on: the close button quits, the window takes
    // its own, focus loss releases everything held, the current screen gets the rest.
    void dispatch(ALLEGRO_EVENT& event);

private:
    void pass();
    void draw(double remainder);
};

}  // namespace Game
