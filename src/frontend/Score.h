#pragma once

#include <string>

// One finished game: the heroes' combined gold, their classes (0 Warrior,
// 1 Mage, 2 Rogue) and each player's initials.
struct Score {
    int points = 0;
    int player1Class = 0;
    int player2Class = 0;
    std::string player1Name;
    std::string player2Name;
};
