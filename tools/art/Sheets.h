// Where every sprite goes in the game's picture files.
#pragma once

#include <string>
#include <vector>

#include "Motion.h"

namespace Art {

enum class Look {
    Plain,
    HurtFlash,   // white body, red rim: a hero taking a blow
    HitFlash,    // all white: a monster struck
    TurnedLeft,  // a quarter turn counter-clockwise
    HurtRim,     // only the outline, in the hero's own colour: laid over a hurt hero, blinking
};

// A pixel spark painted from three palette keys instead of a grid: a bright core, its
// body and its rim, a four-pointed star of opaque pixels.
struct Spark {
    char core = 0, body = 0, rim = 0;
    bool turned = false;  // a diagonal cross: the spark an eighth of a turn on
    bool painted() const { return core != 0; }
};

struct Placement {
    std::string sprite;  // sprites/<name>.txt
    int x, y;            // top-left pixel of the cell in the sheet
    int cell;            // cell size in pixels; the scaled grid is centred in it
    int scale;           // whole-number nearest-neighbour factor
    Look look;
    Spark spark = {};  // when painted, drawn instead of the grid
    Pose pose = Pose::Still;
    Motion motion = {};
    char rim = 0;  // the HurtRim's colour
};

struct Sheet {
    std::string file;  // under resources/graphics/
    int width, height;
    std::vector<Placement> parts;
};

std::vector<Sheet> gameSheets();

}  // namespace Art
