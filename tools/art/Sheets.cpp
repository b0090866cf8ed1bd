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

// The frames the game draws a character in, one column each, in Pose order: standing and
// its breath, four steps of a walk, and for a hero the lunge of an attack. Below each its
// hurt rim (a hero) or hit flash (a monster), made from that very frame.
Sheet frames(const std::string& name, const Motion& motion, char heroRim) {
    const Pose heroPoses[] = {Pose::Still, Pose::IdleLow, Pose::WalkA, Pose::WalkB, Pose::WalkC, Pose::WalkD, Pose::Lunge};
    const int count = heroRim ? 7 : 6;
    Sheet s{name + "-frames.png", 48 * count, 96, {}};
    for (int i = 0; i < count; ++i) {
        Placement plain{name, 48 * i, 0, 48, 2, Look::Plain};
        plain.pose = heroPoses[i];
        plain.motion = motion;
        Placement over = plain;
        over.y = 48;
        over.look = heroRim ? Look::HurtRim : Look::HitFlash;
        over.rim = heroRim;
        s.parts.push_back(plain);
        s.parts.push_back(over);
    }
    return s;
}

}  // namespace

std::vector<Sheet> gameSheets() {
    std::vector<Sheet> sheets;
    sheets.push_back({"tileset.png", 64, 128,
                      {{"wall", 0, 0, 64, 2, Look::Plain}, {"floor", 0, 64, 64, 2, Look::Plain}}});

    // Drawn beyond the maze's edge, in the maze's tint.
    sheets.push_back({"rock.png", 64, 64, {{"rock", 0, 0, 64, 2, Look::Plain}}});
    // Each player's badge, beside the hero and on the HUD, then the computer's in their
    // colours, for a hero the computer steers.
    sheets.push_back({"markers.png", 104, 26,
                      {{"badge-1", 0, 0, 26, 2, Look::Plain},
                       {"badge-2", 26, 0, 26, 2, Look::Plain},
                       {"badge-cpu-1", 52, 0, 26, 2, Look::Plain},
                       {"badge-cpu-2", 78, 0, 26, 2, Look::Plain}}});

    sheets.push_back(hero("warrior", "sword", true));
    sheets.push_back(hero("mage", "fireball", false));
    sheets.push_back(hero("rogue", "dagger", false));

    for (const char* name :
         {"spider", "bat", "minotaur", "construct", "witch", "zombie", "medusa", "goblin", "ghost"})
        sheets.push_back(monster(name));

    // Where each kind's legs (or wings, or tail) are, read off its grid.
    sheets.push_back(frames("warrior", {Gait::Stride, 19, 13, 0, 0}, 'p'));
    sheets.push_back(frames("mage", {Gait::Stride, 20, 11, 5, 0}, 'c'));
    sheets.push_back(frames("rogue", {Gait::Stride, 18, 12, 0, 0}, 'l'));
    sheets.push_back(frames("spider", {Gait::Scuttle, 9, 16, 0, 0}, 0));
    sheets.push_back(frames("bat", {Gait::Flap, 9, 15, 0, 0}, 0));
    sheets.push_back(frames("minotaur", {Gait::Stride, 19, 13, 0, 0}, 0));
    sheets.push_back(frames("construct", {Gait::Stride, 17, 11, 0, 0}, 0));
    sheets.push_back(frames("witch", {Gait::Stride, 19, 16, 11, 11}, 0));
    sheets.push_back(frames("zombie", {Gait::Stride, 16, 12, 0, 0}, 0));
    sheets.push_back(frames("medusa", {Gait::Slither, 12, 0, 0, 0}, 0));
    sheets.push_back(frames("goblin", {Gait::Stride, 20, 10, 0, 0}, 0));
    sheets.push_back(frames("ghost", {Gait::Hover, 15, 0, 0, 0}, 0));

    sheets.push_back({"weakness.png", 48, 16,
                      {{"icon-warrior", 0, 0, 16, 2, Look::Plain},
                       {"icon-mage", 16, 0, 16, 2, Look::Plain},
                       {"icon-rogue", 32, 0, 16, 2, Look::Plain}}});

    // Cell order is the item kind number; cell 0 is what an unknown item looks like.
    Sheet items{"items.png", 480, 48, {}};
    const char* itemCells[] = {"item-mystery", "item-gold",  "item-amulet",  "item-boots", "item-sword",
                               "potion-life",  "potion-poison", "potion-haste", "potion-slow", "potion-change"};
    for (int i = 0; i < 10; ++i) items.parts.push_back({itemCells[i], 48 * i, 0, 48, 2, Look::Plain});
    sheets.push_back(items);

    // One spark per row, painted at one pixel per art pixel: the game doubles it, as every sprite.
    struct Mote {
        const char* name;
        Spark colours;
    };
    const Mote motes[] = {
        {"ghost", {'w', 'i', 'E'}},     {"minotaur", {'Y', 't', 'B'}}, {"witch", {'w', 'p', 'Q'}},
        {"zombie", {'w', 'l', 'z'}},    {"construct", {'w', '5', '3'}}, {"bat", {'w', 'm', 'V'}},
        {"spider", {'w', 'p', 'R'}},    {"goblin", {'Y', 'l', 'G'}},   {"medusa", {'w', 'E', 'e'}},
        {"gold", {'w', 'Y', 'y'}},      {"sword", {'w', '5', '4'}},    {"amulet", {'w', 'c', 'u'}},
        {"boots", {'Y', 't', 'B'}},     {"life", {'w', 'p', 'R'}},     {"poison", {'l', 'G', 'g'}},
        {"haste", {'w', 'Y', 'o'}},     {"slow", {'w', 'i', 'c'}},
    };
    Sheet particles{"particles.png", 32, 544, {}};
    for (int i = 0; i < 17; ++i)
        particles.parts.push_back({std::string("spark-") + motes[i].name, 0, 32 * i, 32, 1, Look::Plain, motes[i].colours});
    sheets.push_back(particles);
    // The same sparks an eighth of a turn on: a spinning spark shows one or the other, never
    // its pixels turned by an odd angle.
    Sheet turned{"particles-turned.png", 32, 544, {}};
    for (int i = 0; i < 17; ++i) {
        Spark spark = motes[i].colours;
        spark.turned = true;
        turned.parts.push_back({std::string("spark-") + motes[i].name, 0, 32 * i, 32, 1, Look::Plain, spark});
    }
    sheets.push_back(turned);
    return sheets;
}

}  // namespace Art
