// The title picture: the game's name in big bevelled block letters built from
// the font's own pixel glyphs, over the three heroes around a heap of gold.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "Pictures.h"

namespace Screens {

namespace {

constexpr int kWidth = 1280, kHeight = 600;

// Colour ramps of the two title lines, top to bottom of the letters.
const char kSteel[] = {'5', '5', '4', '4', '3', '3', '2'};
const char kGold[] = {'Y', 'Y', 'y', 'y', 'y', 'o', 'o'};

struct Style {
    const char* ramp;  // one key per glyph row 0..6
    char rim;          // the bevel's dark lower edge
    char extrude;      // the block's side, seen below and to the right
    int depth;         // extrusion depth in screen pixels
};

// Block letters: each glyph pixel is a scale x scale block with a lit top-left
// bevel and a dark lower-right one, extruded downward and outlined in black.
void blockText(Image& img, const Lettering& lettering, const std::string& text, int top,
               int scale, const Style& style) {
    const std::vector<std::string> rows = lettering.raster(text);
    const int cols = static_cast<int>(rows[0].size());
    const int left = (kWidth - cols * scale) / 2;
    auto lit = [&](int c, int r) {
        return r >= 0 && c >= 0 && r < static_cast<int>(rows.size()) && c < cols && rows[r][c] == 'X';
    };
    // Screen coverage of the face, for outline and extrusion.
    const int w = cols * scale, h = static_cast<int>(rows.size()) * scale;
    auto face = [&](int x, int y) { return x >= 0 && y >= 0 && x < w && y < h && lit(x / scale, y / scale); };
    const int border = std::max(2, scale / 4);
    const int pad = style.depth + border + 2;
    for (int y = -pad; y < h + pad; ++y)
        for (int x = -pad; x < w + pad; ++x) {
            bool solid = false;  // face or extrusion
            for (int d = 0; d <= style.depth && !solid; ++d) solid = face(x - d / 2, y - d);
            bool rimmed = solid;
            for (int oy = -border; oy <= border && !rimmed; ++oy)
                for (int ox = -border; ox <= border && !rimmed; ++ox)
                    for (int d = 0; d <= style.depth && !rimmed; d += 1)
                        rimmed = face(x + ox - d / 2, y + oy - d);
            if (!rimmed) continue;
            Rgba c = ink('k');
            if (solid && !face(x, y)) c = ((x + y) % 7 == 0) ? ink('k') : ink(style.extrude);
            if (face(x, y)) {
                const int r = y / scale, cc = x / scale, fx = x % scale, fy = y % scale;
                const int bevel = std::max(1, scale / 5);
                c = ink(style.ramp[std::min(r, 6)]);
                // Edges of the stroke, not of each block: bevel where the neighbour is empty.
                if (fy < bevel && !lit(cc, r - 1)) c = ink('w');
                else if (fx < bevel && !lit(cc - 1, r)) c = mix(c, ink('w'), 0.55);
                else if (fy >= scale - bevel && !lit(cc, r + 1)) c = ink(style.rim);
                else if (fx >= scale - bevel && !lit(cc + 1, r)) c = mix(c, ink(style.rim), 0.6);
            }
            img.set(left + x, top + y, c);
        }
}

std::uint32_t hash(int x, int y) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 2246822519u ^ static_cast<std::uint32_t>(y) * 3266489917u;
    h = (h ^ (h >> 15)) * 668265263u;
    return h ^ (h >> 13);
}

void sparkle(Image& img, int cx, int cy, int size) {
    for (int i = -size; i <= size; ++i) {
        const Rgba c = std::abs(i) < size / 2 ? ink('w') : ink('Y');
        img.set(cx + i, cy, c);
        img.set(cx, cy + i, c);
    }
    img.set(cx - 1, cy - 1, ink('Y'));
    img.set(cx + 1, cy + 1, ink('Y'));
    img.set(cx + 1, cy - 1, ink('Y'));
    img.set(cx - 1, cy + 1, ink('Y'));
}

// A warm glow on the black behind the treasure.
void glow(Image& img, double cx, double cy, double rx, double ry, Rgba colour, double strength) {
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const double dx = (x - cx) / rx, dy = (y - cy) / ry;
            const double d = dx * dx + dy * dy;
            if (d >= 1) continue;
            const double t = (1 - d) * (1 - d);
            // Quantised in steps, for a banded pixel-art glow rather than a smooth airbrush.
            const int level = static_cast<int>(t * 5);
            if (level > 0) img.blend(x, y, withAlpha(colour, static_cast<int>(strength * level / 5)));
        }
}

// A coin seen at an angle: an ellipse with a rim, drawn pixel by pixel.
void coin(Image& img, int cx, int cy, int seed) {
    const double rx = 7, ry = 4;
    for (int y = -5; y <= 5; ++y)
        for (int x = -8; x <= 8; ++x) {
            const double d = (x * x) / (rx * rx) + (y * y) / (ry * ry);
            if (d > 1.25) continue;
            Rgba c = d > 0.85 ? ink('k') : (y > 1 ? ink('o') : ink('y'));
            if (d <= 0.85 && y < -1 && x < 0) c = ink('Y');
            if (d <= 0.85 && seed % 5 == 0 && y == 0 && x == -2) c = ink('w');
            img.set(cx + x, cy + y, c);
        }
}

// A mound of coins, wider at the bottom, built from many overlapping coins.
void treasureHeap(Image& img, int cx, int base, int halfWidth, int height) {
    for (int row = 0; row < height; row += 4) {
        const double f = 1.0 - static_cast<double>(row) / height;
        const int half = static_cast<int>(halfWidth * std::sqrt(f));
        for (int x = -half; x <= half; x += 9) {
            const std::uint32_t h = hash(x, row);
            coin(img, cx + x + static_cast<int>(h % 5) - 2, base - row + static_cast<int>(h % 3),
                 static_cast<int>(h));
        }
    }
}

// Flagstones the heroes stand on, fading into the dark at both ends.
void floorLedge(Image& img, const Kit& kit, int top) {
    Image tiles;
    tiles.load(kit.sprites + "/tileset.png");
    for (int x = 0; x < kWidth; ++x)
        for (int y = top; y < kHeight; ++y) {
            const Rgba t = tiles.get(x % 64, 64 + (y - top) % 64);
            const double fromCentre = std::abs(x - kWidth / 2.0) / (kWidth / 2.0);
            const double fade = std::clamp(1.3 - fromCentre * 1.4, 0.0, 1.0) *
                                (1.0 - 0.6 * (y - top) / static_cast<double>(kHeight - top));
            if (fade <= 0) continue;
            const Rgba c = rgba(t.r * 150 / 255, t.g * 130 / 255, t.b * 120 / 255);
            // Stepped fade, so the edge dissolves in bands like the rest of the art.
            img.blend(x, y, withAlpha(c, static_cast<int>(std::floor(fade * 6)) * 255 / 6));
        }
}

Image shaded(const Image& src) {
    Image out(src.width(), src.height());
    for (int y = 0; y < src.height(); ++y)
        for (int x = 0; x < src.width(); ++x) {
            const Rgba c = src.get(x, y);
            out.set(x, y, rgba(c.r * 6 / 10, c.g * 6 / 10, c.b * 7 / 10, c.a));
        }
    return out;
}

}  // namespace

Image makeTitle(const Kit& kit) {
    Image img(kWidth, kHeight);
    glow(img, 640, 470, 520, 170, ink('o'), 70);
    floorLedge(img, kit, 536);

    // The three heroes around the gold, four times their size.
    constexpr int kScale = 4;
    const Image warrior = kit.sprite("warrior.png", 0, 0);
    const Image mage = kit.sprite("mage.png", 0, 0);
    const Image rogue = kit.sprite("rogue.png", 0, 0);
    img.paste(mage, 0, 0, 48, 48, 640 - 96, 300, kScale);
    treasureHeap(img, 640, 540, 150, 80);
    img.paste(warrior, 0, 0, 48, 48, 300, 356, kScale, true);
    img.paste(rogue, 0, 0, 48, 48, 788, 356, kScale);

    // Monsters lurking at the edges of the light, half in shadow.
    const Image ghost = shaded(kit.sprite("ghost.png", 0, 0));
    const Image bat = shaded(kit.sprite("bat.png", 0, 0));
    const Image goblin = shaded(kit.sprite("goblin.png", 0, 0));
    img.paste(goblin, 0, 0, 48, 48, 100, 404, 3, true);
    img.paste(ghost, 0, 0, 48, 48, 40, 260, 3, true);
    img.paste(bat, 0, 0, 48, 48, 1060, 250, 3);
    const Image spider = shaded(kit.sprite("spider.png", 0, 0));
    img.paste(spider, 0, 0, 48, 48, 1036, 404, 3);

    blockText(img, kit.lettering, "DEEP DUNGEON", 20, 9, Style{kSteel, '1', 'n', 10});
    blockText(img, kit.lettering, "LOOT", 112, 22, Style{kGold, 'o', 'r', 16});
    drawOutlinedText(img, kit.fonts.at(24), 640, 288, ink('t'), Align::Centre,
                     "two heroes - one hoard", 2, ink('k'));
    for (auto [x, y, s] : {std::tuple{358, 124, 8}, {930, 262, 6}, {548, 470, 5},
                           {716, 444, 6}, {612, 514, 4}, {1000, 40, 5}})
        sparkle(img, x, y, s);
    return img;
}

}  // namespace Screens
