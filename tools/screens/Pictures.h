// The pictures the maker draws, and what they are drawn from.
#pragma once

#include <string>

#include "Image.h"
#include "Lettering.h"
#include "Text.h"

namespace Screens {

// Everything a picture may draw with.
struct Kit {
    Fonts fonts;
    Lettering lettering;  // the font's pixel glyphs, for big title letters
    std::string sprites;  // folder of the sprite sheets
    // One 48 x 48 cell of a sprite sheet, e.g. sprite("warrior.png", 0, 0).
    Image sprite(const std::string& sheet, int column, int row, int size = 48) const;
};

// The game's name, as the title and credits spell it.
inline const char* const kGameName = "DEEP DUNGEON LOOT";

// The front-end pages' size.
constexpr int kScreenWidth = 1280, kScreenHeight = 720;
// The inside of a panel, which the game draws its own text over.
inline Rgba panelInside() { return rgba(28, 24, 38); }

// The tiles of the maze, darkened: the wall behind every front-end page.
Image darkWall(const Kit& kit);
// A stone panel like the HUD's, dark inside, with its heading (if any) on a gold bar.
void panel(Image& img, const Kit& kit, int x0, int y0, int x1, int y1, const char* heading);

Image makePlayerHud(const Kit& kit);
Image makeDarkness();
Image makeTitle(const Kit& kit);
Image makeCredits(const Kit& kit);
Image makeInstructions(const Kit& kit);
Image makeGameOver(const Kit& kit);
Image makeHighScores(const Kit& kit);

// Sheets to look at while working, never shipped: every game text in the font,
// and a mock game frame with darkness and HUD frames.
Image makeFontCheck(const Kit& kit);
Image makeMockFrame(const Kit& kit, const Image& hud, const Image& darkness);
Image makeZoom(const Image& src, int factor);
Image makeTitleMock(const Kit& kit, const Image& title, const Image& credits);

}  // namespace Screens
