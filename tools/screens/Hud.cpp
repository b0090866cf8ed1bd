// The HUD frames: a riveted stone plate with a portrait socket, a health-bar
// trough, inventory slots and a gold counter, leaving clear windows where the
// game draws the name, gold, bars and item icons under the frame. Drawn on the
// game's two-pixel grid, like the sprites.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "Pictures.h"

namespace Screens {

namespace {

// Every frame is drawn at half size, one pixel per art pixel, and doubled: like every
// sprite, it shows two screen pixels to each of its pixels.
constexpr int kArt = 2;
constexpr int kFrameW = 184 / kArt, kFrameH = 120 / kArt;

// Where the game draws, relative to a left frame's top left corner, in art pixels. The
// right frame is drawn as a left one and mirrored, so its slots are given mirrored.
constexpr int kPortrait = 48 / kArt;
constexpr int kBarX0 = 58 / kArt, kBarX1 = 174 / kArt, kBarY0 = 26 / kArt, kBarY1 = 42 / kArt;
constexpr int kSlotY0 = 56 / kArt, kSlotSize = 48 / kArt;
constexpr int kGoldX0 = 0, kGoldX1 = 52 / kArt, kGoldY0 = 94 / kArt, kGoldY1 = 114 / kArt;
constexpr int kPlateTop = 20 / kArt;  // the name line above it stays open

struct Slot {
    int x;      // left edge of the icon window, in art pixels
    bool open;  // false: the hero has no such slot, the hole is walled up
};

std::uint32_t hash(int x, int y) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

// Weathered stone: mid grey with a sprinkle of darker and lighter grains.
Rgba stone(int x, int y) {
    const std::uint32_t h = hash(x, y) % 23;
    if (h == 0) return ink('1');
    if (h == 1 || h == 2) return ink('3');
    return ink('2');
}

bool onPlate(int x, int y) {
    if (x < 0 || y < 0 || x >= kFrameW || y >= kFrameH) return false;
    if (x < kPortrait + 2 && y < kPortrait + 2) return true;  // portrait socket
    if (y < kPlateTop) return false;
    // Chamfered outer corners.
    const int fromRight = kFrameW - 1 - x;
    if (fromRight + (y - kPlateTop) < 3) return false;
    if (fromRight + (kFrameH - 1 - y) < 3) return false;
    if (x + (kFrameH - 1 - y) < 3) return false;
    return true;
}

// An inset ring around a window [x0, x1) x [y0, y1): a dark outline and, inside it, a
// shadowed upper-left and lit lower-right, so the window reads as sunk into stone.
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

// A gold coin lying flat, w x 3 art pixels, with its rim and a glint.
void flatCoin(Image& img, int x, int y, int w) {
    img.fill(x + 1, y, x + w - 1, y + 3, ink('k'));
    img.fill(x, y + 1, x + w, y + 2, ink('k'));
    img.fill(x + 1, y + 1, x + w - 1, y + 2, ink('y'));
    img.set(x + 2, y + 1, ink('Y'));
}

// A coin standing up, seen face on, 5 art pixels across.
void roundCoin(Image& img, int x, int y) {
    static const char* const kCoin[] = {".kkk.", "kyYyk", "kyoyk", "koyok", ".kkk."};
    for (int v = 0; v < 5; ++v)
        for (int u = 0; u < 5; ++u)
            if (kCoin[v][u] != '.') img.set(x + u, y + v, ink(kCoin[v][u]));
}

// The coins beside the gold counter: a little stack, a second one and a coin on its edge.
void coinHeap(Image& img) {
    for (int i = 0; i < 5; ++i) flatCoin(img, 3, 42 - 2 * i, 7);
    flatCoin(img, 11, 42, 7);
    flatCoin(img, 12, 40, 6);
    roundCoin(img, 16, 35);
}

// A slot the hero does not have: barred across, with a padlock on the bars.
void walledSlot(Image& img, int x0, int y0) {
    const int x1 = x0 + kSlotSize, y1 = y0 + kSlotSize;
    for (int y = y0 - 1; y < y1 + 1; ++y)
        for (int x = x0 - 1; x < x1 + 1; ++x) img.set(x, y, mix(stone(x, y), ink('k'), 0.45));
    // Two stout bars crossing the hole, lit on one side.
    for (int i = 0; i < kSlotSize; ++i)
        for (int t = -1; t <= 1; ++t) {
            const Rgba c = t == -1 ? ink('4') : t == 1 ? ink('k') : ink('3');
            img.set(x0 + i, y0 + i + t, c);
            img.set(x1 - 1 - i, y0 + i + t, c);
        }
    // The lock: a shackle over a gold body with a keyhole.
    static const char* const kLock[] = {
        "...kkkk...", "..k4444k..", ".k4kkkk4k.", ".k4k..k4k.", ".k4k..k4k.", "kkkkkkkkkk",
        "kYYYYYYYYk", "kyyyyyyyyk", "kyyykkyyyk", "kyyykkyyyk", "kyyyykyyyk", "kooooooook", "kkkkkkkkkk",
    };
    const int lx = x0 + kSlotSize / 2 - 5, ly = y0 + kSlotSize / 2 - 6;
    for (int v = 0; v < 13; ++v)
        for (int u = 0; u < 10; ++u)
            if (kLock[v][u] != '.') img.set(lx + u, ly + v, ink(kLock[v][u]));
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

    // Portrait socket: a dark niche the hero's face is drawn into, rimmed in gold.
    img.frame(0, 0, kPortrait + 2, kPortrait + 2, ink('k'));
    img.frame(1, 1, kPortrait + 1, kPortrait + 1, ink('y'));
    for (int y = 2; y < kPortrait; ++y)
        for (int x = 2; x < kPortrait; ++x) {
            const double dx = (x - 13.0) / 13.0, dy = (y - 11.0) / 13.0;
            img.set(x, y, dx * dx + dy * dy < 0.55 ? ink('1') : ink('k'));
        }
    img.frame(kPortrait, 2, kPortrait + 1, kPortrait + 1, ink('o'));
    img.frame(2, kPortrait, kPortrait + 1, kPortrait + 1, ink('o'));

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
            for (int cy : {kSlotY0 - 2, kSlotY0 + kSlotSize + 1}) img.set(cx, cy, ink('y'));
    }
    coinHeap(img);
    sunkenRing(img, kGoldX0, kGoldY0, kGoldX1, kGoldY1);
    return img;
}

// The frame as the game shows it: every art pixel two screen pixels square.
Image doubled(const Image& art) {
    Image out(art.width() * kArt, art.height() * kArt);
    out.paste(art, 0, 0, art.width(), art.height(), 0, 0, kArt);
    return out;
}

}  // namespace

Image makePlayerHud(const Kit&) {
    Image hud(2 * kFrameW * kArt, 2 * kFrameH * kArt);
    // Left frames: slots at 60 and 124 screen pixels. Right frames, seen mirrored: the
    // game's slots 10 and 74 become 126 and 62, the first slot being the outer one.
    const Image left2 = doubled(leftFrame({{30, true}, {62, true}}));
    const Image left1 = doubled(leftFrame({{30, true}, {62, false}}));
    const Image right2 = doubled(leftFrame({{63, true}, {31, true}})).mirrored();
    const Image right1 = doubled(leftFrame({{63, true}, {31, false}})).mirrored();
    hud.paste(left2, 0, 0);
    hud.paste(left1, 0, kFrameH * kArt);
    hud.paste(right2, kFrameW * kArt, 0);
    hud.paste(right1, kFrameW * kArt, kFrameH * kArt);
    return hud;
}

}  // namespace Screens
