#pragma once

class Entity;
class Player;

// What a hero's attack does to whatever it touches: the sword, the fireball and
// the dagger all land their blows through here.
class Strike {
public:
    // Slows a touched monster; hurts it unless it is immune to the owner's class or
    // still flashing from an earlier blow. A kill pays its bounty to the owner.
    static void land(Player& owner, int damage, Entity* other);
};
