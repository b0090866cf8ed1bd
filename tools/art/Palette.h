// The one palette every picture of the game is drawn from.
//
// Each colour has a single character, used in the pixel grids of sprites/ (one
// character per pixel) and available to any later tool that draws screens or HUD
// frames in the same style. '.' (or a space) is fully transparent. Ramps run dark
// to light; 'k' is the outline colour that keeps sprites readable over any floor
// tint and under the darkness overlay.
//
//   outline/greys  k 1 0 2 3 4 5 w   stone, steel, bone, outline; 0 is the floor's flagstone
//   reds           r R p             Warrior, blood, life
//   warm lights    o y Y             fire, gold, lightning
//   browns         b B t             leather, wood, fur
//   skin           S s               faces and hands
//   greens         g G l             Rogue, goblins, poison
//   rot greens     Z z               zombies
//   blues          n u c             Mage, cold, slow
//   purples        v V m             Mage's robe, bats, magic
//   wines          q Q               the witch's hat and robe
//   teals          e E               Medusa's scales
//   ghost          i                 ectoplasm
//   slates         J j A a           the construct's blue stone
//   pale rot       X x               the zombie's bloodless skin
#pragma once

#include <cstdint>

namespace Art {

struct PaletteColour {
    char key;
    std::uint8_t r, g, b;
    const char* name;
};

inline constexpr PaletteColour kPalette[] = {
    {'k', 20, 16, 28, "outline"},
    {'0', 72, 70, 86, "flagstone"},
    {'1', 52, 50, 64, "charcoal"},
    {'2', 90, 88, 104, "dark grey"},
    {'3', 134, 132, 148, "grey"},
    {'4', 178, 176, 190, "light grey"},
    {'5', 216, 214, 226, "pale grey"},
    {'w', 255, 255, 255, "white"},
    {'r', 122, 26, 38, "dark red"},
    {'R', 204, 44, 50, "red"},
    {'p', 250, 120, 110, "light red"},
    {'o', 236, 124, 36, "orange"},
    {'y', 250, 206, 64, "yellow"},
    {'Y', 255, 244, 166, "pale yellow"},
    {'b', 86, 52, 38, "dark brown"},
    {'B', 146, 94, 56, "brown"},
    {'t', 206, 156, 98, "tan"},
    {'S', 194, 128, 98, "skin shadow"},
    {'s', 240, 188, 148, "skin"},
    {'g', 26, 86, 52, "dark green"},
    {'G', 58, 150, 66, "green"},
    {'l', 150, 216, 86, "light green"},
    {'Z', 82, 102, 72, "rot dark"},
    {'z', 138, 160, 104, "rot"},
    {'n', 34, 42, 112, "navy"},
    {'u', 58, 100, 206, "blue"},
    {'c', 120, 194, 244, "sky"},
    {'v', 70, 34, 102, "dark purple"},
    {'V', 134, 70, 176, "purple"},
    {'m', 206, 134, 226, "lilac"},
    {'q', 96, 22, 60, "wine"},
    {'Q', 164, 42, 104, "magenta"},
    {'e', 30, 122, 120, "teal"},
    {'E', 96, 204, 178, "light teal"},
    {'i', 206, 244, 240, "ectoplasm"},
    {'J', 56, 66, 116, "deep slate"},
    {'j', 84, 104, 160, "dark slate"},
    {'A', 124, 150, 204, "slate"},
    {'a', 176, 198, 232, "pale slate"},
    {'X', 150, 176, 120, "rot shadow"},
    {'x', 200, 222, 168, "pale rot"},
};

// Looks up a grid character; returns nullptr for transparent or unknown keys.
inline const PaletteColour* findColour(char key) {
    for (const PaletteColour& c : kPalette)
        if (c.key == key) return &c;
    return nullptr;
}

inline bool isTransparentKey(char key) { return key == '.' || key == ' '; }

}  // namespace Art
