#include "Sheets.h"

namespace Art {

namespace {

// Heroes: the hero, its hurt flash below, its attack pointing up to the right.
Sheet hero(const std::string& name, const std::string& attack, bool swordTurned) {
    Sheet s{name + ".png", 96, 96, {}};
    s.parts.push_back({name, 0, 0, 48, 2, Look::Plain});
    s.parts.push_back({name, 0, 48, 48, 2, Look::HurtFlash});
    s.parts.push_back({attack, 48, 0, 48, 2, Look::Plain});
    if (swordTurned) s.parts.push_back({attack, 48, 48, 48, 2, Look::TurnedLeft});
    return s;
}

// Monsters: the monster over its hit flash.
Sheet monster(const std::string& name) {
    return Sheet{name + ".png", 48, 96, {{name, 0, 0, 48, 2, Look::Plain}, {name, 0, 48, 48, 2, Look::HitFlash}}};
}

}  // namespace

std::vector<Sheet> gameSheets() {
    std::vector<Sheet> sheets;
    sheets.push_back({"tileset.png", 64, 128,
                      {{"wall", 0, 0, 64, 2, Look::Plain}, {"floor", 0, 64, 64, 2, Look::Plain}}});

    sheets.push_back(hero("warrior", "sword", true));
    sheets.push_back(hero("mage", "fireball", false));
    sheets.push_back(hero("rogue", "dagger", false));

    for (const char* name :
         {"spider", "bat", "minotaur", "construct", "witch", "zombie", "medusa", "goblin", "ghost"})
        sheets.push_back(monster(name));

    sheets.push_back({"weakness.png", 48, 16,
                      {{"icon-warrior", 0, 0, 16, 1, Look::Plain},
                       {"icon-mage", 16, 0, 16, 1, Look::Plain},
                       {"icon-rogue", 32, 0, 16, 1, Look::Plain}}});

    // Cell order is the item kind number; cell 0 is what an unknown item looks like.
    Sheet items{"items.png", 480, 48, {}};
    const char* itemCells[] = {"item-mystery", "item-gold",  "item-amulet",  "item-boots", "item-sword",
                               "potion-life",  "potion-poison", "potion-haste", "potion-slow", "potion-change"};
    for (int i = 0; i < 10; ++i) items.parts.push_back({itemCells[i], 48 * i, 0, 48, 2, Look::Plain});
    sheets.push_back(items);

    // One speck per row, drawn twice its size on screen.
    Sheet particles{"particles.png", 32, 544, {}};
    const char* motes[] = {"mote-ghost",  "mote-minotaur", "mote-witch",  "mote-zombie", "mote-construct",
                            "mote-bat",    "mote-spider",   "mote-goblin", "mote-medusa", "mote-gold",
                            "mote-sword",  "mote-amulet",   "mote-boots",  "mote-life",   "mote-poison",
                            "mote-haste",  "mote-slow"};
    for (int i = 0; i < 17; ++i) particles.parts.push_back({motes[i], 0, 32 * i, 32, 2, Look::Plain});
    sheets.push_back(particles);
    return sheets;
}

}  // namespace Art
