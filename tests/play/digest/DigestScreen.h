#pragma once

#include <allegro5/allegro.h>

#include <string>

#include "engine/Engine.h"
#include "engine/Screen.h"
#include "play/GameScreen.h"

// Stands where the game screen stands and passes everything on to it, writing down
// what must come out the same each time a recorded game is played: every hero's and
// monster's position and health every kEvery steps, then how the game ended, with a
// digest chained through every step's state.
class DigestScreen : public Game::Screen {
public:
    static constexpr int kEvery = 60;

    explicit DigestScreen(Game::GameScreen& game) : game(game) {}

    std::string transcript;
    // The game screen was left (to the game-over screen or the title).
    bool over = false;

    void start(Game::Engine* engine) override;
    void stop(Game::Engine* engine) override;
    void handleEvents(Game::Engine* engine, ALLEGRO_EVENT* event) override { game.handleEvents(engine, event); }
    void update(Game::Engine* engine, double dt) override;
    void render(Game::Engine* engine, double remainder) override { game.render(engine, remainder); }

private:
    static constexpr unsigned long long kChainStart = 14695981039346656037ULL;

    void foldStep();
    void note(const char* what);

    unsigned long long chain = kChainStart;

    Game::GameScreen& game;
};
