// The HUD frames: a riveted stone plate with a portrait socket, a health-bar
// trough, inventory slots and a gold counter, leaving clear windows where the
// game draws the name, gold, bars and item icons under the frame.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "Pictures.h"

namespace Screens {

namespace {

constexpr int kFrameW = 184, kFrameH = 120;

// Where the game draws, relative to a left frame's top left corner. The right
// frame is drawn as a left one and mirrored, so its slots are given mirrored.
constexpr int kPortrait = 48;
constexpr int kBarX0 = 58, kBarX1 = 174, kBarY0 = 26, kBarY1 = 42;
constexpr int kSlotY0 = 56, kSlotSize = 48;
constexpr int kGoldX0 = 0, kGoldX1 = 52, kGoldY0 = 94, kGoldY1 = 114;
constexpr int kPlateTop = 20;  // the name line above it stays open

struct Slot {
    int x;      // left edge of the icon window
    bool open;  // false: the hero has no such slot, the hole is walled up
};

std::uint32_t hash(int x, int y) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

// Weathered stone: mid grey with a sprinkle of darker and lighter grains, each
// grain two pixels square like every art pixel the game shows.
Rgba stone(int x, int y) {
    const std::uint32_t h = hash(x / 2, y / 2) % 23;
    if (h == 0) return ink('1');
    if (h == 1 || h == 2) return ink('3');
    return ink('2');
}

bool onPlate(int x, int y) {
    if (x < 0 || y < 0 || x >= kFrameW || y >= kFrameH) return false;
    if (x < kPortrait + 4 && y < kPortrait + 4) return true;  // portrait socket
    if (y < kPlateTop) return false;
    // Chamfered outer corners.
    const int fromRight = kFrameW - 1 - x;
    if (fromRight + (y - kPlateTop) < 5) return false;
    if (fromRight + (kFrameH - 1 - y) < 5) return false;
    if (x + (kFrameH - 1 - y) < 5) return false;
    return true;
}

// An inset bevelled ring around a window [x0, x1) x [y0, y1): dark outline,
// shadowed upper-left, lit lower-right, so the window reads as sunk into stone.
void sunkenRing(Image& img, int x0, int y0, int x1, int y1) {
    img.frame(x0 - 2, y0 - 2, x1 + 2, y1 + 2, ink('k'));
    for (int x = x0 - 1; x < x1 + 1; ++x) {
        img.set(x, y0 - 1, ink('1'));
        img.set(x, y1, ink('4'));
    }
    for (int y = y0 - 1; y < y1 + 1; ++y) {
        img.set(x0 - 1, y, ink('1'));
        img.set(x1, y, ink('4'));
    }
    img.clear(x0, y0, x1, y1);
}

// A gold coin lying flat, w x 5 pixels, with its rim and a glint.
void flatCoin(Image& img, int x, int y, int w) {
    img.fill(x + 1, y, x + w - 1, y + 5, ink('k'));
    img.fill(x, y + 1, x + w, y + 4, ink('k'));
    img.fill(x + 1, y + 1, x + w - 1, y + 3, ink('y'));
    img.fill(x + 1, y + 3, x + w - 1, y + 4, ink('o'));
    img.fill(x + 2, y + 1, x + w / 2, y + 2, ink('Y'));
}

// A coin standing up, seen face on.
void roundCoin(Image& img, int cx, int cy) {
    img.disc(cx, cy, 7.5, ink('k'));
    img.disc(cx, cy, 6.5, ink('o'));
    img.disc(cx - 0.5, cy - 0.5, 5.5, ink('y'));
    img.disc(cx, cy, 3.6, ink('o'));
    img.disc(cx - 0.5, cy - 0.5, 2.6, ink('y'));
    img.fill(static_cast<int>(cx) - 4, static_cast<int>(cy) - 4, static_cast<int>(cx) - 2,
             static_cast<int>(cy) - 2, ink('Y'));
}

// The coins beside the gold counter: a little stack and one coin on its edge.
void coinHeap(Image& img) {
    for (int i = 0; i < 5; ++i) flatCoin(img, 6, 84 - 4 * i, 14);
    flatCoin(img, 22, 84, 14);
    flatCoin(img, 24, 80, 12);
    roundCoin(img, 37, 74);
}

// A padlock sealing a slot the hero does not have.
void walledSlot(Image& img, int x0, int y0) {
    const int x1 = x0 + kSlotSize, y1 = y0 + kSlotSize;
    for (int y = y0 - 1; y < y1 + 1; ++y)
        for (int x = x0 - 1; x < x1 + 1; ++x) img.set(x, y, mix(stone(x, y), ink('k'), 0.45));
    // Two stout bars crossing the hole.
    for (int i = 0; i < kSlotSize; ++i) {
        for (int t = -2; t <= 2; ++t) {
            const Rgba c = t == -2 ? ink('4') : t == 2 ? ink('k') : ink('3');
            img.set(x0 + i, y0 + i + t, c);
            img.set(x1 - 1 - i, y0 + i + t, c);
        }
    }
    // The lock's body and shackle, in the middle.
    const int cx = x0 + kSlotSize / 2, cy = y0 + kSlotSize / 2 + 3;
    for (int y = cy - 15; y < cy - 3; ++y)
        for (int x = cx - 8; x <= cx + 8; ++x) {
            const int dx = x - cx, dy = y - (cy - 7);
            const int r2 = dx * dx + dy * dy;
            if (y > cy - 7 && (x < cx - 7 || x > cx + 7)) continue;
            if ((y <= cy - 7 && r2 <= 64 && r2 >= 20) || (y > cy - 7 && (std::abs(dx) >= 5)))
                img.set(x, y, r2 <= 30 && y <= cy - 7 ? ink('4') : ink('k'));
        }
    for (int y = cy - 13; y < cy - 3; ++y)
        for (int x = cx - 7; x <= cx + 7; ++x) {
            const int dx = x - cx, dy = y - (cy - 7);
            const int r2 = dx * dx + dy * dy;
            if ((y <= cy - 7 && r2 <= 42 && r2 >= 30) || (y > cy - 7 && std::abs(dx) == 6))
                img.set(x, y, ink('4'));
        }
    img.fill(cx - 10, cy - 4, cx + 11, cy + 12, ink('k'));
    img.fill(cx - 9, cy - 3, cx + 10, cy + 11, ink('o'));
    img.fill(cx - 9, cy - 3, cx + 10, cy - 1, ink('Y'));
    img.fill(cx - 9, cy - 1, cx + 10, cy + 8, ink('y'));
    img.fill(cx - 9, cy + 8, cx + 10, cy + 11, ink('o'));
    img.fill(cx - 1, cy + 1, cx + 2, cy + 4, ink('k'));
    img.fill(cx, cy + 3, cx + 1, cy + 8, ink('k'));
}

Image leftFrame(const std::vector<Slot>& slots) {
    Image img(kFrameW, kFrameH);
    for (int y = 0; y < kFrameH; ++y)
        for (int x = 0; x < kFrameW; ++x)
            if (onPlate(x, y)) img.set(x, y, stone(x, y));
    // Outline and bevel along the plate's edge.
    for (int y = 0; y < kFrameH; ++y)
        for (int x = 0; x < kFrameW; ++x) {
            if (!onPlate(x, y)) continue;
            const bool edge = !onPlate(x - 1, y) || !onPlate(x + 1, y) || !onPlate(x, y - 1) ||
                              !onPlate(x, y + 1);
            if (edge) {
                img.set(x, y, ink('k'));
            } else if (!onPlate(x - 2, y) || !onPlate(x, y - 2)) {
                img.set(x, y, ink('4'));
            } else if (!onPlate(x + 2, y) || !onPlate(x, y + 2) || !onPlate(x + 2, y + 2)) {
                img.set(x, y, ink('1'));
            }
        }
    // A gold inlay running under the name line.
    for (int x = kPortrait + 5; x < kFrameW - 6; ++x) {
        img.set(x, kPlateTop + 2, ink('o'));
        img.set(x, kPlateTop + 3, ink('b'));
    }

    // Portrait socket: a dark niche the hero's face is drawn into, rimmed in gold.
    img.frame(0, 0, kPortrait + 4, kPortrait + 4, ink('k'));
    img.frame(1, 1, kPortrait + 3, kPortrait + 3, ink('y'));
    img.frame(2, 2, kPortrait + 2, kPortrait + 2, ink('o'));
    img.frame(3, 3, kPortrait + 1, kPortrait + 1, ink('k'));
    for (int y = 4; y < kPortrait; ++y)
        for (int x = 4; x < kPortrait; ++x) {
            const double dx = (x - 26.0) / 26.0, dy = (y - 22.0) / 26.0;
            img.set(x, y, mix(ink('1'), ink('k'), std::min(1.0, dx * dx + dy * dy)));
        }
    img.set(1, 1, ink('k'));
    img.set(kPortrait + 2, 1, ink('k'));
    img.set(1, kPortrait + 2, ink('k'));
    img.set(kPortrait + 2, kPortrait + 2, ink('k'));

    sunkenRing(img, kBarX0, kBarY0, kBarX1, kBarY1);
    for (const Slot& s : slots) {
        if (s.open) {
            sunkenRing(img, s.x, kSlotY0, s.x + kSlotSize, kSlotY0 + kSlotSize);
        } else {
            img.frame(s.x - 2, kSlotY0 - 2, s.x + kSlotSize + 2, kSlotY0 + kSlotSize + 2, ink('k'));
            walledSlot(img, s.x, kSlotY0);
        }
        // Gold studs at the slot's corners.
        for (int cx : {s.x - 2, s.x + kSlotSize + 1})
            for (int cy : {kSlotY0 - 2, kSlotY0 + kSlotSize + 1}) {
                img.fill(cx - 1, cy - 1, cx + 2, cy + 2, ink('k'));
                img.set(cx, cy, ink('y'));
            }
    }
    coinHeap(img);
    sunkenRing(img, kGoldX0, kGoldY0, kGoldX1, kGoldY1);
    return img;
}

}  // namespace

Image makePlayerHud(const Kit&) {
    Image hud(2 * kFrameW, 2 * kFrameH);
    // Left frames: slots at 60 and 124. Right frames, seen mirrored: the game's
    // slots 10 and 74 become 126 and 62, the first slot being the outer one.
    const Image left2 = leftFrame({{60, true}, {124, true}});
    const Image left1 = leftFrame({{60, true}, {124, false}});
    const Image right2 = leftFrame({{126, true}, {62, true}}).mirrored();
    const Image right1 = leftFrame({{126, true}, {62, false}}).mirrored();
    hud.paste(left2, 0, 0);
    hud.paste(left1, 0, kFrameH);
    hud.paste(right2, kFrameW, 0);
    hud.paste(right1, kFrameW, kFrameH);
    return hud;
}

}  // namespace Screens
