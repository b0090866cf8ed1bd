#pragma once

#include <allegro5/allegro.h>

#include <vector>

#include "play/GameScreen.h"

// Plays both heroes of a game through the keyboard layout's keys, as two players
// would: each walks the maze toward the nearest pick-up, fights the monsters it can
// hurt, uses what it carries now and then, and hero 2 keeps near hero 1 so that
// both stay on the screen.
class Bot {
public:
    explicit Bot(Game::GameScreen& game) : game(game) {}

    // The key events to send before the next step.
    std::vector<ALLEGRO_EVENT> decide();

private:
    struct Cell {
        int row, col;
    };
    void steer(int hero, std::vector<ALLEGRO_EVENT>& events);
    // The next cell on a shortest way through open cells from `from` toward `to`.
    Cell nextCell(Cell from, Cell to) const;
    void hold(int hero, int direction, bool on, std::vector<ALLEGRO_EVENT>& events);
    // Which way along one axis to walk, `off` pixels from the goal (positive: towards).
    void axis(int hero, double off, int towards, int away, bool want[4]) const;

    // The cell a hero is walking to.
    struct Way {
        bool set = false;
        Cell cell{0, 0};
        int age = 0;
    };

    Game::GameScreen& game;
    Way ways[2];
    int step = 0;
    bool held[2][4] = {};
};
