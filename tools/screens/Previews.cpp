/*
 * Composes check pictures from finished art and live text: a font sheet, an enlarged view, a mock
 * game frame and a mock title screen. Each one is painted back to front, so the order of the calls
 * decides what covers what. The mock frame lays down tiles, then sprites, then darkness, and
 * finally a HUD for each player. The fonts in the kit must be loaded before those that draw text
 * are called.
 */
#include <string>
#include <vector>

#include "Pictures.h"

namespace Screens {

namespace {

// Every text the game draws in the font, plus the whole character set.
const char* const kGameTexts[] = {
    "GAME OVER", "High scores", "Congratulations, you got a high score!",
    "Get more gold to beat the high score!", "Get ready to loot!", "Player 1 and Player 2",
    "press start together to begin", "Warrior Mage Rogue AAA 0123456789",
};
const char* const kCharset[] = {
    "ABCDEFGHIJKLMNOPQRSTUVWXYZ", "abcdefghijklmnopqrstuvwxyz",
    "0123456789 !\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~",
};

}  // namespace

Image makeFontCheck(const Kit& kit) {
    Image img(1280, 1400);
    img.fill(0, 0, 1280, 1400, ink('k'));
    int y = 8;
    for (int size : {16, 24, 32, 50}) {
        ALLEGRO_FONT* f = kit.fonts.at(size);
        // Draws one line and moves the shared y down by the size plus a quarter, in whole pixels:
        // 20 for size 16, 62 for size 50.
        auto line = [&](const char* text) {
            // A red guide on the draw y: the capitals' top must sit on it.
            img.fill(0, y, 8, y + 1, ink('R'));
            drawText(img, f, 10, y, ink('w'), Align::Left, text);
            y += size + size / 4;
        };
        for (const char* t : kCharset) line(t);
        for (const char* t : kGameTexts) {
            // 1260 is the sheet's width less the 10 pixel margin on both sides. The check covers
            // the game texts at the largest size; the character set is drawn regardless.
            if (size == 50 && textWidth(f, t) > 1260) continue;
            line(t);
        }
        y += 8;
    }
    return img;
}

}  // namespace Screens

namespace Screens {

Image makeZoom(const Image& src, int factor) {
    // Over a checkerboard, so clear windows show as such.
    Image img(src.width() * factor, src.height() * factor);
    // The squares are 12 pixels of the enlarged picture, whatever the factor, and have to be laid
    // before the source is pasted over them.
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            img.set(x, y, ((x / 12 + y / 12) % 2) ? rgba(70, 40, 70) : rgba(40, 70, 70));
    img.paste(src, 0, 0, src.width(), src.height(), 0, 0, factor);
    return img;
}

}  // namespace Screens

namespace Screens {

namespace {

// Multiplies each colour channel by the tint's share of 255 and keeps the alpha. A tint of 170
// turns 200 into 133, while 255 leaves a channel as it was.
Image tinted(const Image& src, Rgba tint) {
    Image out(src.width(), src.height());
    for (int y = 0; y < src.height(); ++y)
        for (int x = 0; x < src.width(); ++x) {
            const Rgba c = src.get(x, y);
            out.set(x, y, rgba(c.r * tint.r / 255, c.g * tint.g / 255, c.b * tint.b / 255, c.a));
        }
    return out;
}

// Draws the HUD the way the game does: gold, name, bars, icons, frame, portrait.
void mockHud(const Kit& kit, Image& img, const Image& hud, bool left, const char* sheet,
             const char* name, int gold, int slots, double health, double shown,
             const std::vector<int>& items) {
    ALLEGRO_FONT* f = kit.fonts.at(16);
    // The right player's positions mirror the left's across the 1280 wide frame: 45 and 1235, 76
    // and 1204, 78 and 1202 each add up to 1280.
    drawText(img, f, left ? 45 : 1235, 116, ink('w'), Align::Centre, std::to_string(gold));
    drawText(img, f, left ? 76 : 1204, 20, ink('w'), left ? Align::Left : Align::Right, name);
    // Bars are 116 pixels long when full. With health 0.5 and shown 0.8 the lengths are 58 and 92;
    // red goes over white, so a 34 pixel white strip remains past the red.
    const int shownLen = static_cast<int>(shown * 116), curLen = static_cast<int>(health * 116);
    if (left) {
        img.fill(78, 46, 78 + shownLen, 62, rgba(255, 255, 255));
        img.fill(78, 46, 78 + curLen, 62, rgba(255, 0, 0));
    } else {
        // This bar is anchored at its right end, so it shrinks towards the screen's edge.
        img.fill(1202 - shownLen, 46, 1202, 62, rgba(255, 255, 255));
        img.fill(1202 - curLen, 46, 1202, 62, rgba(255, 0, 0));
    }
    Image itemsSheet;
    itemsSheet.load(kit.sprites + "/items.png");
    for (int i = 0; i < slots; ++i) {
        const int x = (left ? 80 : 1086) + 64 * i;
        img.fill(x, 76, x + 48, 124, rgba(28, 24, 38));  // the game's dark slot backing
        // An item's number is its column in the sheet, so item 5 is cut from x 240. Slots beyond
        // the list keep just their backing, and items beyond the slot count are not drawn.
        if (i < static_cast<int>(items.size())) img.paste(itemsSheet, 48 * items[i], 0, 48, 48, x, 76);
    }
    // The HUD picture is a grid of 184 x 120 frames: the column picks the side, the row picks two
    // slots or one. On the right, 1076 is 1280 - 20 - 184. The frame goes over the bars and slots,
    // and the portrait goes over the frame.
    img.paste(hud, left ? 0 : 184, slots == 2 ? 0 : 120, 184, 120, left ? 20 : 1076, 20);
    img.paste(kit.sprite(sheet, 0, 0), left ? 20 : 1212, 20);
}

}  // namespace

Image makeMockFrame(const Kit& kit, const Image& hud, const Image& darkness) {
    Image img(1280, 720);
    img.fill(0, 0, 1280, 720, rgba(0, 0, 0));
    Image tiles;
    tiles.load(kit.sprites + "/tileset.png");
    tiles = tinted(tiles, rgba(170, 200, 255));
    static const char* const kMaze[] = {
        "#####################",
        "#......##.......#####",
        "#......##.......#####",
        "#.................###",
        "#####..##.......#####",
        "#####..####.#########",
        "###......##.......###",
        "###......##.......###",
        "###...............###",
        "#####################",
        "#####################",
        "#####################",
    };
    // The loop bounds must match the maze's 12 rows of 21 characters. At 64 pixels a tile, the
    // shifted grid spans -32 to 1312 across and -24 to 744 down, so it covers the whole frame with
    // cut tiles at the edges.
    for (int r = 0; r < 12; ++r)
        for (int c = 0; c < 21; ++c)
            img.paste(tiles, 0, kMaze[r][c] == '#' ? 0 : 64, 64, 64, c * 64 - 32, r * 64 - 24);
    Image weak;
    weak.load(kit.sprites + "/weakness.png");
    Image items;
    items.load(kit.sprites + "/items.png");
    img.paste(items, 48, 0, 48, 48, 560, 420);
    img.paste(items, 0, 0, 48, 48, 820, 200);
    img.paste(kit.sprite("rogue.png", 0, 0), 600, 330);
    img.paste(kit.sprite("warrior.png", 0, 0), 680, 340, 48, 48, 0, 0, 1, true);
    img.paste(kit.sprite("goblin.png", 0, 0), 900, 350);
    // The 16 pixel icon is centred over the 48 pixel sprite: 900 + 24 - 8 = 916. Its bottom edge
    // is 8 pixels above the sprite's top.
    img.paste(weak, 32, 0, 16, 16, 916, 326);  // only the Rogue hurts a goblin
    img.paste(kit.sprite("ghost.png", 0, 0), 300, 180);
    // Three icons side by side fill exactly the sprite's 48 pixel width.
    for (int i = 0; i < 3; ++i) img.paste(weak, 16 * i, 0, 16, 16, 300 + 16 * i - 8 + 8, 156);
    img.paste(kit.sprite("bat.png", 0, 0), 1150, 600);
    img.paste(kit.sprite("spider.png", 0, 0), 80, 620);
    // Doubled from 640 x 360 to fill the frame. It must come after the maze and sprites but before
    // the text and HUDs, which would otherwise be dimmed too.
    img.paste(darkness, 0, 0, 640, 360, 0, 0, 2);
    drawText(img, kit.fonts.at(50), 640, 20, ink('w'), Align::Centre, "87");
    mockHud(kit, img, hud, true, "rogue.png", "Rogue", 123, 2, 0.5, 0.8, {5, 3});
    mockHud(kit, img, hud, false, "warrior.png", "Warrior", 7, 1, 0.9, 0.9, {9});
    return img;
}

}  // namespace Screens

namespace Screens {

Image makeTitleMock(const Kit& kit, const Image& title, const Image& credits) {
    Image img(1280, 720);
    img.fill(0, 0, 1280, 720, rgba(0, 0, 0));
    img.paste(title, 0, 16);
    img.paste(credits, 0, 674);
    ALLEGRO_FONT* f = kit.fonts.at(24);
    drawText(img, f, 640, 644, rgba(255, 255, 255), Align::Centre, "Player 1 and Player 2");
    drawText(img, f, 640, 676, rgba(255, 255, 255), Align::Centre, "press start together to begin");
    // Its y lies midway between the two prompts, and alpha 120 of 255 lets them show through where
    // the words overlap.
    drawText(img, f, 640, 660, rgba(255, 255, 0, 120), Align::Centre, "Get ready to loot!");
    return img;
}

}  // namespace Screens
