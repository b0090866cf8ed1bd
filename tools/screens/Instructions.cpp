// The instructions picture: the goal, the partner rule for items, the monsters'
// weakness icons and both key layouts, on stone panels over a dark brick wall.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Pictures.h"
#include "heroes/Player.h"
#include "monsters/Bat.h"
#include "monsters/Construct.h"
#include "monsters/Ghost.h"
#include "monsters/Goblin.h"
#include "monsters/Medusa.h"
#include "monsters/Minotaur.h"
#include "monsters/Spider.h"
#include "monsters/Witch.h"
#include "monsters/Zombie.h"

namespace Screens {

namespace {

constexpr int kWidth = 1280, kHeight = 720;

// A stone panel like the HUD's, dark inside, with its heading on a gold bar.
void panel(Image& img, const Kit& kit, int x0, int y0, int x1, int y1, const char* heading) {
    img.fill(x0, y0, x1, y1, ink('k'));
    img.fill(x0 + 1, y0 + 1, x1 - 1, y1 - 1, ink('3'));
    img.fill(x0 + 2, y0 + 2, x1 - 1, y1 - 1, ink('2'));
    img.fill(x0 + 2, y0 + 2, x1 - 2, y1 - 2, ink('2'));
    img.fill(x0 + 4, y0 + 4, x1 - 4, y1 - 4, ink('k'));
    img.fill(x0 + 5, y0 + 5, x1 - 5, y1 - 5, rgba(28, 24, 38));
    for (int cx : {x0 + 2, x1 - 3})
        for (int cy : {y0 + 2, y1 - 3}) {
            img.fill(cx - 2, cy - 2, cx + 3, cy + 3, ink('k'));
            img.fill(cx - 1, cy - 1, cx + 2, cy + 2, ink('y'));
            img.set(cx - 1, cy - 1, ink('Y'));
        }
    const int mid = (x0 + x1) / 2;
    drawOutlinedText(img, kit.fonts.at(24), mid, y0 + 14, ink('y'), Align::Centre, heading, 2,
                     ink('k'));
    const int half = textWidth(kit.fonts.at(24), heading) / 2;
    for (int x = x0 + 16; x < x1 - 16; ++x)
        if (x < mid - half - 10 || x > mid + half + 10) {
            img.set(x, y0 + 24, ink('o'));
            img.set(x, y0 + 25, ink('b'));
        }
}

struct Run {
    std::string text;
    char colour;
};

// One line of body text made of coloured runs, centred at cx.
void richLine(Image& img, const Kit& kit, int cx, int y, const std::vector<Run>& runs) {
    ALLEGRO_FONT* f = kit.fonts.at(16);
    std::string all;
    for (const Run& r : runs) all += r.text;
    int x = cx - textWidth(f, all) / 2;
    for (const Run& r : runs) {
        drawText(img, f, x, y, ink(r.colour), Align::Left, r.text);
        x += textWidth(f, r.text);
    }
}

// A right-pointing arrow of the given length, three pixels thick.
void arrow(Image& img, int x0, int x1, int y, Rgba c) {
    img.fill(x0, y - 2, x1 - 8, y + 3, ink('k'));
    img.fill(x0 + 1, y - 1, x1 - 8, y + 2, c);
    for (int i = 0; i < 10; ++i) {
        img.fill(x1 - 10 + i, y - 9 + i, x1 - 9 + i, y + 10 - i, ink('k'));
        if (i < 8) img.fill(x1 - 9 + i, y - 7 + i, x1 - 8 + i, y + 8 - i, c);
    }
}

// A small pixel arrow pointing in one of four directions, for key labels.
void pointer(Image& img, int cx, int cy, int dir, Rgba c) {
    // dir: 0 up, 1 down, 2 left, 3 right
    for (int i = 0; i < 5; ++i)
        for (int j = -i; j <= i; ++j) {
            const int along = i - 3, across = j;
            int x = cx, y = cy;
            if (dir == 0) { x += across; y += along; }
            if (dir == 1) { x += across; y -= along; }
            if (dir == 2) { x += along; y += across; }
            if (dir == 3) { x -= along; y += across; }
            img.set(x, y, c);
        }
    for (int i = 2; i < 7; ++i) {
        for (int t = -1; t <= 1; ++t) {
            if (dir == 0) img.set(cx + t, cy + i, c);
            if (dir == 1) img.set(cx + t, cy - i, c);
            if (dir == 2) img.set(cx + i, cy + t, c);
            if (dir == 3) img.set(cx - i, cy + t, c);
        }
    }
}

// A keycap centred at cx with its top at y; arrow keys are named "^", "v", "<", ">".
void keycap(Image& img, const Kit& kit, int cx, int y, const std::string& key) {
    const int w = 26, h = 24, x0 = cx - w / 2;
    img.fill(x0, y, x0 + w, y + h, ink('k'));
    img.fill(x0 + 1, y + 1, x0 + w - 1, y + h - 1, ink('3'));
    img.fill(x0 + 2, y + 1, x0 + w - 2, y + h - 5, ink('5'));
    img.fill(x0 + 3, y + 2, x0 + w - 3, y + h - 6, ink('4'));
    const std::string arrows = "^v<>";
    const auto dir = arrows.find(key);
    if (key.size() == 1 && dir != std::string::npos) {
        pointer(img, cx, y + 9, static_cast<int>(dir), ink('k'));
    } else {
        drawText(img, kit.fonts.at(16), cx + 1, y + 3, ink('k'), Align::Centre, key);
    }
}

struct Layout {
    const char* name;
    const char* keys[2][7];  // per player: up, down, left, right, attack, item 1, item 2
};

const Layout kKeyboard = {"Keyboard",
                          {{"W", "S", "A", "D", "R", "T", "Y"}, {"^", "v", "<", ">", "I", "O", "P"}}};
const Layout kCabinet = {"Cabinet",
                         {{"Q", "W", "E", "R", "A", "S", "D"}, {"T", "Y", "U", "I", "Z", "X", "C"}}};

void controls(Image& img, const Kit& kit, int x0, int y0, int x1, const Layout& layout) {
    ALLEGRO_FONT* f = kit.fonts.at(16);
    const int labelX = x0 + 24, col1 = x0 + (x1 - x0) * 52 / 100, col2 = x0 + (x1 - x0) * 78 / 100;
    drawText(img, f, labelX, y0, ink('c'), Align::Left, layout.name);
    drawText(img, f, col1, y0, ink('w'), Align::Centre, "Player 1");
    drawText(img, f, col2, y0, ink('w'), Align::Centre, "Player 2");
    const char* labels[7] = {"Up", "Down", "Left", "Right", "Attack", "Item 1", "Item 2"};
    for (int row = 0; row < 7; ++row) {
        const int y = y0 + 24 + row * 25;
        if (row % 2 == 0) img.fillBlend(x0 + 12, y, x1 - 12, y + 25, rgba(255, 255, 255, 10));
        drawText(img, f, labelX, y + 5, ink(row < 4 ? '4' : row == 4 ? 'p' : 'l'), Align::Left,
                 labels[row]);
        keycap(img, kit, col1, y + 1, layout.keys[0][row]);
        keycap(img, kit, col2, y + 1, layout.keys[1][row]);
    }
}

Image darkWall(const Kit& kit) {
    Image img(kWidth, kHeight);
    Image tiles;
    tiles.load(kit.sprites + "/tileset.png");
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const Rgba t = tiles.get(x % 64, y % 64);
            img.set(x, y, rgba(t.r * 55 / 255, t.g * 50 / 255, t.b * 62 / 255));
        }
    return img;
}

constexpr int kIconSize = 16;

struct WeaknessCase {
    std::string sheet;
    std::vector<int> icons;  // cells of weakness.png, as the game shows them over the monster
    const char* who;
    char colour;
};

// One example per kind of weakness: the first kind in this list that has it.
// The goblin and the ghost come first, being the ones players guess wrong.
std::vector<WeaknessCase> weaknessCases() {
    struct Kind {
        const char* sheet;
        std::unique_ptr<Monster> monster;
    };
    std::vector<Kind> kinds;
    kinds.push_back({"goblin.png", std::make_unique<Goblin>()});
    kinds.push_back({"ghost.png", std::make_unique<Ghost>()});
    kinds.push_back({"minotaur.png", std::make_unique<Minotaur>()});
    kinds.push_back({"witch.png", std::make_unique<Witch>()});
    kinds.push_back({"construct.png", std::make_unique<Construct>()});
    kinds.push_back({"medusa.png", std::make_unique<Medusa>()});
    kinds.push_back({"spider.png", std::make_unique<Spider>()});
    kinds.push_back({"bat.png", std::make_unique<Bat>()});
    kinds.push_back({"zombie.png", std::make_unique<Zombie>()});

    struct Teaching {
        int weakness;
        std::vector<int> icons;
        const char* who;
        char colour;
    };
    const Teaching teachings[] = {
        {Player::kWarrior, {Player::kWarrior}, "Warrior only", 'p'},
        {Player::kMage, {Player::kMage}, "Mage only", 'c'},
        {Player::kRogue, {Player::kRogue}, "Rogue only", 'l'},
        {Monster::kAnyHero, {Player::kWarrior, Player::kMage, Player::kRogue}, "any hero", 'y'},
    };
    std::vector<WeaknessCase> cases;
    for (const Teaching& t : teachings)
        for (const Kind& k : kinds)
            if (k.monster->weakness == t.weakness) {
                cases.push_back({k.sheet, t.icons, t.who, t.colour});
                break;
            }
    return cases;
}

}  // namespace

Image makeInstructions(const Kit& kit) {
    Image img = darkWall(kit);
    drawOutlinedText(img, kit.fonts.at(50), kWidth / 2, 14, ink('y'), Align::Centre, "HOW TO PLAY", 3,
                     ink('k'), 3);

    // The goal.
    panel(img, kit, 20, 76, 420, 376, "The goal");
    const Image goldIcon = kit.sprite("items.png", 1, 0);
    img.paste(goldIcon, 0, 0, 48, 48, 96, 116, 2);
    drawOutlinedText(img, kit.fonts.at(50), 300, 134, ink('w'), Align::Centre, "90", 3, ink('k'));
    drawText(img, kit.fonts.at(16), 300, 186, ink('4'), Align::Centre, "seconds");
    richLine(img, kit, 220, 228, {{"Collect ", '5'}, {"gold", 'y'}, {" together:", '5'}});
    richLine(img, kit, 220, 250, {{"your score is the gold", '5'}});
    richLine(img, kit, 220, 272, {{"of both heroes.", '5'}});
    richLine(img, kit, 220, 306, {{"Stay alive! Game ends", 'p'}});
    richLine(img, kit, 220, 328, {{"when ", 'p'}, {"either", 'R'}, {" hero dies.", 'p'}});

    // Items go to the partner.
    panel(img, kit, 440, 76, 840, 376, "Share the loot");
    img.paste(kit.sprite("rogue.png", 0, 0), 0, 0, 48, 48, 470, 112, 2, true);
    img.paste(kit.sprite("warrior.png", 0, 0), 0, 0, 48, 48, 714, 112, 2);
    arrow(img, 570, 706, 170, ink('l'));
    img.paste(kit.sprite("items.png", 5, 0), 0, 0, 48, 48, 614, 114);
    for (int k = 2; k <= 9; ++k)
        img.paste(kit.sprite("items.png", k, 0), 0, 0, 48, 48, 448 + (k - 2) * 48, 212);
    richLine(img, kit, 640, 272, {{"Potions and gear ", '5'}, {"always", 'y'}});
    richLine(img, kit, 640, 294, {{"act on your ", '5'}, {"PARTNER", 'l'}, {",", '5'}});
    richLine(img, kit, 640, 316, {{"never on you. Pick them", '5'}});
    richLine(img, kit, 640, 338, {{"up, use an item key.", '5'}});

    // Weakness icons, taught from the game's own monster kinds.
    panel(img, kit, 860, 76, 1260, 376, "Who can hurt it?");
    Image weakness;
    weakness.load(kit.sprites + "/weakness.png");
    const std::vector<WeaknessCase> cases = weaknessCases();
    for (size_t i = 0; i < cases.size(); ++i) {
        const int cx = i % 2 == 0 ? 960 : 1160, cy = 112 + static_cast<int>(i / 2) * 98;
        const WeaknessCase& c = cases[i];
        const int count = static_cast<int>(c.icons.size());
        for (int k = 0; k < count; ++k)
            img.paste(weakness, kIconSize * c.icons[k], 0, kIconSize, kIconSize, cx - kIconSize / 2 * count + kIconSize * k,
                      cy);
        img.paste(kit.sprite(c.sheet, 0, 0), cx - 24, cy + 18);
        drawText(img, kit.fonts.at(16), cx, cy + 70, ink(c.colour), Align::Centre, c.who);
    }
    richLine(img, kit, 1060, 316, {{"The icon over a monster", '5'}});
    richLine(img, kit, 1060, 338, {{"names who may hurt it.", '5'}});

    // Keys of both builds.
    panel(img, kit, 20, 392, 1260, 666, "Controls");
    controls(img, kit, 40, 436, 630, kKeyboard);
    controls(img, kit, 650, 436, 1240, kCabinet);
    for (int y = 436; y < 636; ++y) img.set(640, y, ink('1'));
    richLine(img, kit, 640, 644,
             {{"Esc", 'c'}, {" leaves the game.   The ", '4'}, {"Rogue", 'l'},
              {" has two item slots.", '4'}});

    drawOutlinedText(img, kit.fonts.at(24), kWidth / 2, 682, ink('y'), Align::Centre,
                     "press any key to start", 2, ink('k'));
    return img;
}

}  // namespace Screens
