#pragma once

#include "engine/Screen.h"

// Where a game played at full speed goes when it ends: it only notes that it was
// reached, by which time the game's recording and result are kept.
class StopScreen : public Game::Screen {
public:
    bool reached = false;
    void start(Game::Engine*) override { reached = true; }
    void stop(Game::Engine*) override {}
    void handleEvents(Game::Engine*, ALLEGRO_EVENT*) override {}
    void update(Game::Engine*, double) override {}
    void render(Game::Engine*, double) override {}
};
