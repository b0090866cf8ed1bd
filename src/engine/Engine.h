#pragma once

#include <allegro5/allegro.h>
#include <allegro5/allegro_audio.h>

#include <functional>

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
    // Result of the last game, left by the game screen for the game-over screen.
    int finalScore = 0;
    int player1Class = 0;
    int player2Class = 0;
    double accumulator = 0.0;
    double lastTime = 0.0;
    bool quit = false;
    ALLEGRO_DISPLAY* display = nullptr;
    ALLEGRO_EVENT_QUEUE* eventQueue = nullptr;
    ALLEGRO_SAMPLE* music = nullptr;

    // The loop's time source and pause; tests swap them to run the loop without waiting.
    std::function<double()> clock = al_get_time;
    std::function<void(double)> rest = al_rest;

    Engine();

    void addScreen(int id, Screen* screen);
    // Opens the display and runs the loop until quit. False when the program
    // cannot run (no display or no event queue); the reason is already printed.
    bool run();
    // Passes until quit (a screen, the close button or a quit signal), then the
    // current screen is told the program ends.
    void loop();
    // One event from the queue: the close button quits, focus loss releases what the
    // current screen holds, and the screen gets every event but the close.
    void dispatch(ALLEGRO_EVENT* event);
    void jumpScreen(int id);

private:
    void pass();
};

}  // namespace Game
