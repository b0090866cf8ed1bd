// Where every sprite goes in the game's picture files.
#pragma once

#include <string>
#include <vector>

namespace Art {

enum class Look {
    Plain,
    HurtFlash,   // white body, red rim: a hero taking a blow
    HitFlash,    // all white: a monster struck
    TurnedLeft,  // a quarter turn counter-clockwise
};

struct Placement {
    std::string sprite;  // sprites/<name>.txt
    int x, y;            // top-left pixel of the cell in the sheet
    int cell;            // cell size in pixels; the scaled grid is centred in it
    int scale;           // whole-number nearest-neighbour factor
    Look look;
};

struct Sheet {
    std::string file;  // under resources/graphics/
    int width, height;
    std::vector<Placement> parts;
};

std::vector<Sheet> gameSheets();

}  // namespace Art
