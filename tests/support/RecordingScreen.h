#pragma once

#include <allegro5/allegro.h>

#include "engine/Engine.h"
#include "engine/Screen.h"

// Stands in for the screens a test does not look at and counts its visits.
class RecordingScreen : public Game::Screen {
public:
    int starts = 0;
    int stops = 0;
    void start(Game::Engine*) override { ++starts; }
    void stop(Game::Engine*) override { ++stops; }
    void handleEvents(Game::Engine*, ALLEGRO_EVENT*) override {}
    void update(Game::Engine*, double) override {}
    void render(Game::Engine*, double) override {}
};
