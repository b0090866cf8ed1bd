// How a character moves: its frames are made from its one grid by moving whole rows and
// columns of art pixels, so every frame keeps the sprite's colours and pixel grid.
#pragma once

#include "Grid.h"

namespace Art {

// What moves when a kind walks.
enum class Gait {
    Stride,   // two legs below legRow, parted at column split: they scissor, the body dips
    Scuttle,  // legs above legRow and from row split down: the two rows of legs swap
    Flap,     // wings left of legRow and from column split on: they beat up and down
    Hover,    // the whole body bobs; the tail below legRow sways
    Slither,  // the body below legRow waves side to side
};

struct Motion {
    Gait gait = Gait::Stride;
    int legRow = 0;
    int split = 0;
    int legsFrom = 0;  // first column the legs may hold (a staff or a cauldron stays put)
    int bodyFrom = 0;  // first column that dips with the body
};

// The frames of the game's frame sheets, in their column order.
enum class Pose { Still, IdleLow, WalkA, WalkB, WalkC, WalkD, Lunge };

// The grid in the pose; Still is the grid itself.
Grid posed(const Grid& g, const Motion& m, Pose pose);

}  // namespace Art
