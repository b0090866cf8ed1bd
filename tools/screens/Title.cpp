// The title picture: the game's name in big bevelled block letters built from
// the font's own pixel glyphs, over the three heroes around a heap of gold. Drawn at
// half size and doubled, so that like every sprite it keeps to two-pixel art pixels;
// heroes and monsters stand at one scale.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "Pictures.h"

namespace Screens {

namespace {

// The art's size; the picture is twice that.
constexpr int kWidth = 640, kHeight = 300;
constexpr int kArt = 2;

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
    const int border = std::max(1, scale / 4);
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
        const Rgba c = std::abs(i) < (size + 1) / 2 ? ink('w') : ink('Y');
        img.set(cx + i, cy, c);
        img.set(cx, cy + i, c);
    }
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

// A coin seen at an angle, six by four art pixels, its glint on one in five.
void coin(Image& img, int cx, int cy, int seed) {
    static const char* const kCoin[] = {".kkkk.", "kYyyyk", "kyyyok", ".kkkk."};
    for (int v = 0; v < 4; ++v)
        for (int u = 0; u < 6; ++u) {
            char key = kCoin[v][u];
            if (key == '.') continue;
            if (seed % 5 == 0 && v == 1 && u == 2) key = 'w';
            img.set(cx - 3 + u, cy - 2 + v, ink(key));
        }
}

// A mound of coins, wider at the bottom, built from many overlapping coins.
void treasureHeap(Image& img, int cx, int base, int halfWidth, int height) {
    for (int row = 0; row < height; row += 2) {
        const double f = 1.0 - static_cast<double>(row) / height;
        const int half = static_cast<int>(halfWidth * std::sqrt(f));
        for (int x = -half; x <= half; x += 5) {
            const std::uint32_t h = hash(x, row);
            coin(img, cx + x + static_cast<int>(h % 3) - 1, base - row + static_cast<int>(h % 2),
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
            // The tile's art pixels, one to each pixel here.
            const Rgba t = tiles.get(kArt * x % 64, 64 + kArt * (y - top) % 64);
            const double fromCentre = std::abs(x + 0.5 - kWidth / 2.0) / (kWidth / 2.0);
            const double fade = std::clamp(1.3 - fromCentre * 1.4, 0.0, 1.0) *
                                (1.0 - 0.6 * (y - top) / static_cast<double>(kHeight - top));
            if (fade <= 0) continue;
            const Rgba c = rgba(t.r * 150 / 255, t.g * 130 / 255, t.b * 120 / 255);
            // Stepped fade, so the edge dissolves in bands like the rest of the art.
            img.blend(x, y, withAlpha(c, static_cast<int>(std::floor(fade * 6)) * 255 / 6));
        }
}

// A sprite cell's art: every art pixel of the game's sheets is two pixels square there.
Image artOf(const Image& cell) {
    Image art(cell.width() / kArt, cell.height() / kArt);
    for (int y = 0; y < art.height(); ++y)
        for (int x = 0; x < art.width(); ++x) art.set(x, y, cell.get(kArt * x, kArt * y));
    return art;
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
    glow(img, 320, 235, 260, 85, ink('o'), 70);
    floorLedge(img, kit, 268);

    // Heroes and monsters alike three times their size here, six screen pixels an art pixel.
    constexpr int kScale = 3, kCell = 24;
    const Image warrior = artOf(kit.sprite("warrior.png", 0, 0));
    const Image mage = artOf(kit.sprite("mage.png", 0, 0));
    const Image rogue = artOf(kit.sprite("rogue.png", 0, 0));
    img.paste(mage, 0, 0, kCell, kCell, 320 - 36, 160, kScale);
    treasureHeap(img, 320, 270, 75, 40);
    img.paste(warrior, 0, 0, kCell, kCell, 170, 190, kScale, true);
    img.paste(rogue, 0, 0, kCell, kCell, 398, 190, kScale);

    // Monsters lurking at the edges of the light, half in shadow.
    const Image ghost = shaded(artOf(kit.sprite("ghost.png", 0, 0)));
    const Image bat = shaded(artOf(kit.sprite("bat.png", 0, 0)));
    const Image goblin = shaded(artOf(kit.sprite("goblin.png", 0, 0)));
    const Image spider = shaded(artOf(kit.sprite("spider.png", 0, 0)));
    img.paste(goblin, 0, 0, kCell, kCell, 50, 202, kScale, true);
    img.paste(ghost, 0, 0, kCell, kCell, 20, 130, kScale, true);
    img.paste(bat, 0, 0, kCell, kCell, 530, 125, kScale);
    img.paste(spider, 0, 0, kCell, kCell, 518, 202, kScale);

    blockText(img, kit.lettering, "DEEP DUNGEON", 10, 5, Style{kSteel, '1', 'n', 5});
    blockText(img, kit.lettering, "LOOT", 60, 11, Style{kGold, 'o', 'r', 8});
    for (auto [x, y, s] : {std::tuple{179, 62, 4}, {465, 131, 3}, {274, 235, 3},
                           {358, 222, 3}, {306, 257, 2}, {500, 20, 3}})
        sparkle(img, x, y, s);

    Image title(kWidth * kArt, kHeight * kArt);
    title.paste(img, 0, 0, kWidth, kHeight, 0, 0, kArt);
    // In the HUD's size, two-pixel letter pixels on the same grid.
    drawOutlinedText(title, kit.fonts.at(16), kWidth, 300, ink('t'), Align::Centre, "two heroes - one hoard", 2,
                     ink('k'));
    return title;
}

}  // namespace Screens
