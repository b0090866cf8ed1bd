#pragma once

#include <string>

// One finished game: the heroes' combined gold, their classes (in Player's codes,
// not the file's) and each player's initials.
struct Score {
    int points = 0;
    int player1Class = 0;
    int player2Class = 0;
    std::string player1Name;
    std::string player2Name;
};
