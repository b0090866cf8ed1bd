// What the front-end pages share: the dark brick wall behind them and the stone
// panels with their headings on a gold bar.
#include "Pictures.h"

namespace Screens {

namespace {
// Must be one of the sizes in Fonts::kSizes.
constexpr int kPanelHeadingSize = 16;
}  // namespace

// Paints nested rectangles from the outside in, so each fill leaves only a thin frame of the one
// before.
void panel(Image& img, const Kit& kit, int x0, int y0, int x1, int y1, const char* heading) {
    img.fill(x0, y0, x1, y1, ink('k'));
    img.fill(x0 + 1, y0 + 1, x1 - 1, y1 - 1, ink('3'));
    img.fill(x0 + 2, y0 + 2, x1 - 1, y1 - 1, ink('2'));
    img.fill(x0 + 2, y0 + 2, x1 - 2, y1 - 2, ink('2'));
    img.fill(x0 + 4, y0 + 4, x1 - 4, y1 - 4, ink('k'));
    img.fill(x0 + 5, y0 + 5, x1 - 5, y1 - 5, panelInside());
    // Far edges are exclusive: with x0 = 0 and x1 = 100 the centres are 2 and 97, so the
    // five-pixel studs cover 0..4 and 95..99.
    for (int cx : {x0 + 2, x1 - 3})
        for (int cy : {y0 + 2, y1 - 3}) {
            img.fill(cx - 2, cy - 2, cx + 3, cy + 3, ink('k'));
            img.fill(cx - 1, cy - 1, cx + 2, cy + 2, ink('y'));
            img.set(cx - 1, cy - 1, ink('Y'));
        }
    // An empty heading gets no bar; null is not allowed, as it is dereferenced here.
    if (!*heading) return;
    const int mid = (x0 + x1) / 2;
    drawOutlinedText(img, kit.fonts.at(kPanelHeadingSize), mid, y0 + 10, ink('y'), Align::Centre, heading, 2, ink('k'));
    // The bar breaks around the words: for x0 = 100, x1 = 500 and a 120-pixel heading it covers
    // 116..229 and 371..483.
    const int half = textWidth(kit.fonts.at(kPanelHeadingSize), heading) / 2;
    for (int x = x0 + 16; x < x1 - 16; ++x)
        if (x < mid - half - 10 || x > mid + half + 10) {
            img.set(x, y0 + 16, ink('o'));
            img.set(x, y0 + 17, ink('b'));
        }
}

Image darkWall(const Kit& kit) {
    Image img(kScreenWidth, kScreenHeight);
    Image tiles;
    tiles.load(kit.sprites + "/tileset.png");
    for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x) {
            const Rgba t = tiles.get(x % 64, y % 64);
            // Multiplying before the integer division keeps the shades; 255 becomes 55, 50 or 62,
            // leaving a slight blue cast.
            img.set(x, y, rgba(t.r * 55 / 255, t.g * 50 / 255, t.b * 62 / 255));
        }
    return img;
}

}  // namespace Screens
