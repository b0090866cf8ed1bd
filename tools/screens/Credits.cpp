// The credits strip along the bottom of the title screen: small lines at both
// ends, the middle left clear for the blinking start prompt drawn over it.
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "Pictures.h"

namespace Screens {

namespace {

constexpr int kWidth = 1280, kHeight = 46;
constexpr int kMargin = 12;

// The texts the title screen draws above the strip, centred at x 640, with their sizes.
struct Prompt {
    const char* text;
    int size;
};
const Prompt kPrompts[] = {{"Player 1 and Player 2", 32}, {"press start together to begin", 16},
                           {"Get ready to loot!", 32}};

struct Line {
    const char* text;
    char colour;
};
const Line kLeft[] = {{"Loot Crew", 'y'}, {"(c) 2026", '3'}};
const Line kRight[] = {{"P1 start: 1", '4'}, {"P2 start: 2", '4'}};

}  // namespace

Image makeCredits(const Kit& kit) {
    Image img(kWidth, kHeight);
    ALLEGRO_FONT* small = kit.fonts.at(16);
    int promptHalf = 0;
    for (const Prompt& p : kPrompts) promptHalf = std::max(promptHalf, textWidth(kit.fonts.at(p.size), p.text) / 2);
    int leftEnd = 0, rightStart = kWidth;
    for (int i = 0; i < 2; ++i) {
        const int y = 6 + 20 * i;
        drawText(img, small, kMargin, y, ink(kLeft[i].colour), Align::Left, kLeft[i].text);
        drawText(img, small, kWidth - kMargin, y, ink(kRight[i].colour), Align::Right, kRight[i].text);
        leftEnd = std::max(leftEnd, kMargin + textWidth(small, kLeft[i].text));
        rightStart = std::min(rightStart, kWidth - kMargin - textWidth(small, kRight[i].text));
    }
    // Rules above the two ends, thinning out toward the clear middle.
    for (int x = 0; x < kWidth; ++x) {
        const int fromEdge = std::min(x, kWidth - 1 - x);
        const int reach = x < kWidth / 2 ? leftEnd : kWidth - rightStart;
        if (fromEdge > reach) continue;
        const bool solid = fromEdge < reach - 48 || (fromEdge % 2 == 0 && fromEdge < reach - 16) ||
                           fromEdge % 4 == 0;
        if (solid) img.set(x, 1, ink('o'));
        if (fromEdge < reach - 48) img.set(x, 2, ink('b'));
    }
    if (leftEnd + 24 > kWidth / 2 - promptHalf || rightStart - 24 < kWidth / 2 + promptHalf) {
        std::fprintf(stderr, "credits reach into the start prompt\n");
        std::exit(1);
    }
    return img;
}

}  // namespace Screens
