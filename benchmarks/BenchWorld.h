#pragma once

#include <allegro5/allegro.h>

#include "engine/Engine.h"
#include "engine/Screen.h"
#include "session/GameResult.h"
#include "play/GameScreen.h"
#include "session/LocalSeat.h"
#include "session/LocalSession.h"
#include "world/Random.h"

// A real engine with the real game screen registered under its id, and do-nothing
// screens everywhere else, so that the end of a game (a jump to the game-over
// screen) is seen as a change of the current screen and costs nothing.
class BenchWorld {
public:
    BenchWorld();

    Game::Engine engine;
    LocalSeat first{0}, second{1};
    // The next game's seed, which startGame sets.
    unsigned seed = 0;
    LocalSession players{first, second, [this] { return seed; }};
    Game::GameScreen game;

    // The result the last game that ran to its end handed on.
    GameResult lastResult;

    // Starts a game whose maze and whole course follow from the seed: it is the
    // game's seed and the script's. A crowd of n places n times the monsters, items
    // and gold (copies of the game's own, each on a random open cell drawn from the
    // game's generator), then clears the start zone again; 1 is the real game.
    void startGame(unsigned seed, int crowd = 1);
    bool playing() const { return engine.currentScreen == kGame; }
    // One pass of a player script: random key presses and releases for both heroes
    // through handleEvents, the choices drawn from the script's own generator.
    void scriptedInput();
    // Releases every key the script holds (between games).
    void releaseAll();
    // Closes what startDevices opened that Allegro's clean-up at exit cannot (the music's
    // feeder thread would hang the exit); call before leaving main.
    void stopDevices();

    static constexpr int kGame = 2;

private:
    class Idle : public Game::Screen {
    public:
        void start(Game::Engine*) override {}
        void stop(Game::Engine*) override {}
        void handleEvents(Game::Engine*, ALLEGRO_EVENT*) override {}
        void update(Game::Engine*, double) override {}
        void render(Game::Engine*, double) override {}
    };
    Idle idle;
    int held[2] = {-1, -1};
    Random script;

    void key(int type, int keycode);
    void crowdGame(int crowd);
};

// Resident and peak-resident memory of this process, and bytes the heap has handed out.
long residentKib();
long peakResidentKib();
long heapInUseBytes();

// Pictures and sounds loaded so far, and the heap they hold.
struct AssetTally {
    int loads = 0;
    long heapBytes = 0;
};
const AssetTally& assetTally();
