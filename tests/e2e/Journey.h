#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Desktop.h"
#include "Picture.h"

// One deliverable and the xdotool names of its keys.
struct Program {
    const char* name;
    const char* path;
    // Per hero: up, down, left, right, attack, first item, second item.
    struct Hero {
        const char* up;
        const char* down;
        const char* left;
        const char* right;
        const char* attack;
        const char* item1;
        const char* item2;
    };
    Hero heroes[2];
    // Per player on the game-over screen: previous letter, next letter, forward, back.
    struct Initials {
        const char* previous;
        const char* next;
        const char* forward;
        const char* back;
    };
    Initials players[2];
    // Keys the game screen of this build must ignore (the other build's keys).
    std::vector<const char*> foreignKeys;
};

const Program& keyboardProgram();
const Program& cabinetProgram();
void PrintTo(const Program& p, std::ostream* os);
std::string programName(const Program& p);

// What a screenshot shows, recognised by the pictures and texts the screens must draw.
namespace Seen {
// The title picture at its resting place.
bool titleLanded(const Screenshot& shot);
// The blinking "Player 1 and Player 2" line.
bool startPrompt(const Screenshot& shot);
// "Get ready to loot!" in yellow, also while it fades.
bool getReady(const Screenshot& shot);
bool instructions(const Screenshot& shot);
// Both heads-up displays' frames in their corners.
bool game(const Screenshot& shot);
bool gameOver(const Screenshot& shot);
bool congratulations(const Screenshot& shot);
bool moreGoldWanted(const Screenshot& shot);
// The game clock's number, or -1 when no number from 0 to 90 is shown.
int clock(const Screenshot& shot);
// The class (0 Warrior, 1 Mage, 2 Rogue) whose portrait hero `hero` (0 or 1) shows, or -1.
int heroClass(const Screenshot& shot, int hero);
// The sprite of a hero of that class in the maze: its centre, or found = false.
struct Spot {
    bool found;
    int x, y;
};
Spot heroSprite(const Screenshot& shot, int heroClass);
}  // namespace Seen

using ShotTest = std::function<bool(const Screenshot&)>;

// Polls screenshots until the test holds; the last screenshot is kept in `last`.
bool waitUntil(GameProcess& game, const ShotTest& test, double seconds, Screenshot* last = nullptr,
               double interval = 0.1);
// Polls until two screenshots a short while apart are the same in the rectangle.
bool waitUntilStill(GameProcess& game, int x0, int y0, int x1, int y1, double seconds);

// The usual way through the front end: title → both start keys → instructions → a key
// released → the game. Each returns false (with a saved screenshot) when a step is not seen.
bool reachTitle(GameProcess& game, const std::string& shotName);
bool reachInstructions(GameProcess& game, const std::string& shotName);
bool reachGame(GameProcess& game, const std::string& shotName);

// Memory errors or undefined behaviour reported by the sanitised program, or "".
std::string sanitizerReport(const GameProcess& game);

// A high-score table whose every stored result beats any game: nobody is asked for
// initials after one.
extern const char* const kUnbeatableTable;

// A line of the high-score file as the game writes it: two names without spaces and
// three whole numbers, one space apart. The tokens go to `tokens`.
bool wellFormedScoreLine(const std::string& line, std::vector<std::string>* tokens = nullptr);
std::vector<std::string> fileLines(const std::string& text);
