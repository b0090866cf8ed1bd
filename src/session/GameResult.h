#pragma once

// What a finished game hands to the screen that shows its result.
struct GameResult {
    // Both heroes' gold together.
    int points = 0;
    // Hero 1's and hero 2's class as they were made, in Player's codes.
    int classes[2] = {0, 0};
    // A replayed game's result: shown, never entered into the table.
    bool replayed = false;
    // Of those, a game watched as the players played it elsewhere.
    bool watched = false;
    // The heroes that had fallen when it ended; neither when the clock ran out.
    bool fell[2] = {false, false};
    // The heroes the computer steered: its initials are its own, never asked for.
    bool computer[2] = {false, false};
};
