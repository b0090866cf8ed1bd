// The instructions picture: the goal, the partner rule for items with a word for each
// potion and piece of gear, the monsters' weakness icons and both key layouts as big
// key caps, on stone panels over a dark brick wall. Text comes at two sizes only: the
// big one (the page's title, the clock, the keys) and the HUD's.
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
// The two text sizes of the page.
constexpr int kBig = 32, kSmall = 16;
// The panels' top and bottom edges.
constexpr int kTop = 52, kBottom = 372;

struct Run {
    std::string text;
    char colour;
};

// One line of body text made of coloured runs, centred at cx.
void richLine(Image& img, const Kit& kit, int cx, int y, const std::vector<Run>& runs) {
    ALLEGRO_FONT* f = kit.fonts.at(kSmall);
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

// A pixel arrow pointing in one of four directions, for the arrow keys' caps, drawn in
// blocks of two pixels like the letters beside it.
void pointer(Image& img, int cx, int cy, int dir, Rgba c) {
    // dir: 0 up, 1 down, 2 left, 3 right
    auto block = [&](int along, int across) {
        int x = 0, y = 0;
        if (dir == 0) { x = across; y = along; }
        if (dir == 1) { x = across; y = -along; }
        if (dir == 2) { x = along; y = across; }
        if (dir == 3) { x = -along; y = across; }
        img.fill(cx + 2 * x - 1, cy + 2 * y - 1, cx + 2 * x + 1, cy + 2 * y + 1, c);
    };
    for (int i = 0; i < 5; ++i)
        for (int j = -i; j <= i; ++j) block(i - 4, j);
    for (int i = 1; i < 6; ++i)
        for (int t = -1; t <= 1; ++t) block(i, t);
}

// A key cap as big as the page's big letters, centred at cx with its top at y; the
// arrow keys are named "^", "v", "<", ">".
void keycap(Image& img, const Kit& kit, int cx, int y, const std::string& key) {
    const int w = 52, h = 48, x0 = cx - w / 2;
    img.fill(x0, y, x0 + w, y + h, ink('k'));
    img.fill(x0 + 2, y + 2, x0 + w - 2, y + h - 2, ink('3'));
    img.fill(x0 + 4, y + 2, x0 + w - 4, y + h - 10, ink('5'));
    img.fill(x0 + 6, y + 4, x0 + w - 6, y + h - 12, ink('4'));
    const std::string arrows = "^v<>";
    const auto dir = arrows.find(key);
    if (key.size() == 1 && dir != std::string::npos) {
        pointer(img, cx, y + 18, static_cast<int>(dir), ink('k'));
    } else {
        drawText(img, kit.fonts.at(kBig), cx, y + 5, ink('k'), Align::Centre, key);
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

// Both layouts as one table: the actions across, each layout's two players down.
void controls(Image& img, const Kit& kit, int x0, int y0, int x1) {
    ALLEGRO_FONT* f = kit.fonts.at(kSmall);
    const int firstColumn = x0 + 300, pitch = (x1 - firstColumn) / 7;
    const char* actions[7] = {"Up", "Down", "Left", "Right", "Attack", "Item 1", "Item 2"};
    for (int a = 0; a < 7; ++a)
        drawText(img, f, firstColumn + pitch * a + pitch / 2, y0, ink(a < 4 ? '4' : a == 4 ? 'p' : 'l'), Align::Centre,
                 actions[a]);
    int row = 0;
    for (const Layout* layout : {&kKeyboard, &kCabinet}) {
        for (int player = 0; player < 2; ++player, ++row) {
            const int y = y0 + 20 + row * 52;
            if (row % 2 == 0) img.fillBlend(x0, y - 2, x1, y + 50, rgba(255, 255, 255, 10));
            if (player == 0) drawText(img, f, x0 + 12, y + 16, ink('4'), Align::Left, layout->name);
            // In the colours of the players' badges over their heroes.
            drawText(img, f, x0 + 156, y + 16, ink(player == 0 ? 'c' : 'o'), Align::Left,
                     player == 0 ? "Player 1" : "Player 2");
            for (int a = 0; a < 7; ++a) keycap(img, kit, firstColumn + pitch * a + pitch / 2, y, layout->keys[player][a]);
        }
        if (row == 2) img.fill(x0, y0 + 20 + 2 * 52 - 2, x1, y0 + 20 + 2 * 52, ink('1'));
    }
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
    ALLEGRO_FONT* small = kit.fonts.at(kSmall);
    drawOutlinedText(img, kit.fonts.at(kBig), kWidth / 2, 12, ink('y'), Align::Centre, "HOW TO PLAY", 2, ink('k'), 2);

    // The goal.
    panel(img, kit, 20, kTop, 420, kBottom, "The goal");
    const Image goldIcon = kit.sprite("items.png", 1, 0);
    img.paste(goldIcon, 0, 0, 48, 48, 96, 84, 2);
    drawOutlinedText(img, kit.fonts.at(kBig), 300, 110, ink('w'), Align::Centre, "90", 2, ink('k'));
    drawText(img, small, 300, 150, ink('4'), Align::Centre, "seconds");
    richLine(img, kit, 220, 206, {{"Collect ", '5'}, {"gold", 'y'}, {" together:", '5'}});
    richLine(img, kit, 220, 228, {{"your score is the gold", '5'}});
    richLine(img, kit, 220, 250, {{"of both heroes.", '5'}});
    richLine(img, kit, 220, 292, {{"Stay alive! Game ends", 'p'}});
    richLine(img, kit, 220, 314, {{"when ", 'p'}, {"either", 'R'}, {" hero dies.", 'p'}});

    // Items go to the partner: what each one does, in a word.
    panel(img, kit, 440, kTop, 840, kBottom, "Share the loot");
    img.paste(kit.sprite("rogue.png", 0, 0), 0, 0, 48, 48, 520, 80, 1, true);
    arrow(img, 572, 668, 104, ink('l'));
    img.paste(kit.sprite("items.png", 5, 0), 0, 0, 48, 48, 598, 80);
    img.paste(kit.sprite("warrior.png", 0, 0), 0, 0, 48, 48, 672, 80);
    richLine(img, kit, 640, 134, {{"Potions and gear act", '5'}});
    richLine(img, kit, 640, 154, {{"on your ", '5'}, {"PARTNER", 'l'}, {" only.", '5'}});
    struct Use {
        int cell;  // of items.png
        const char* word;
        char colour;
    };
    const Use potions[] = {{5, "heal", 'p'}, {6, "poison", 'l'}, {7, "haste", 'y'}, {8, "slow", 'c'}, {9, "swap", 'm'}};
    for (int i = 0; i < 5; ++i) {
        const int y = 178 + 38 * i;
        img.paste(kit.sprite("items.png", potions[i].cell, 0), 0, 0, 48, 48, 456, y - 10);
        drawText(img, small, 508, y + 6, ink(potions[i].colour), Align::Left, potions[i].word);
    }
    richLine(img, kit, 720, 182, {{"gear: your", '5'}});
    richLine(img, kit, 720, 200, {{"partner", 'l'}});
    const Use gear[] = {{2, "Mage", 'c'}, {3, "Rogue", 'l'}, {4, "Warrior", 'p'}};
    for (int i = 0; i < 3; ++i) {
        const int y = 226 + 44 * i;
        img.paste(kit.sprite("items.png", gear[i].cell, 0), 0, 0, 48, 48, 636, y - 6);
        drawText(img, small, 688, y, ink('5'), Align::Left, "becomes");
        drawText(img, small, 688, y + 18, ink(gear[i].colour), Align::Left, gear[i].word);
    }

    // Weakness icons, taught from the game's own monster kinds.
    panel(img, kit, 860, kTop, 1260, kBottom, "Who can hurt it?");
    Image weakness;
    weakness.load(kit.sprites + "/weakness.png");
    const std::vector<WeaknessCase> cases = weaknessCases();
    for (size_t i = 0; i < cases.size(); ++i) {
        const int cx = i % 2 == 0 ? 960 : 1160, cy = 84 + static_cast<int>(i / 2) * 104;
        const WeaknessCase& c = cases[i];
        const int count = static_cast<int>(c.icons.size());
        for (int k = 0; k < count; ++k)
            img.paste(weakness, kIconSize * c.icons[k], 0, kIconSize, kIconSize, cx - kIconSize / 2 * count + kIconSize * k,
                      cy);
        img.paste(kit.sprite(c.sheet, 0, 0), cx - 24, cy + 18);
        drawText(img, small, cx, cy + 70, ink(c.colour), Align::Centre, c.who);
    }
    richLine(img, kit, 1060, 300, {{"The icon over a monster", '5'}});
    richLine(img, kit, 1060, 322, {{"names who may hurt it.", '5'}});

    // Keys of both builds, as big as the letters of the title.
    panel(img, kit, 20, 382, 1260, 668, "Controls");
    controls(img, kit, 40, 414, 1240);
    richLine(img, kit, 640, 638,
             {{"Esc", 'c'}, {" leaves the game.   The ", '4'}, {"Rogue", 'l'}, {" has two item slots.", '4'}});

    drawOutlinedText(img, kit.fonts.at(kBig), kWidth / 2, 680, ink('y'), Align::Centre, "press any key to start", 2,
                     ink('k'));
    return img;
}

}  // namespace Screens
