#pragma once

#include <allegro5/allegro.h>
#include <allegro5/allegro_audio.h>

#include "world/Entity.h"
#include "particles/GeneratorType.h"

class Player;

// Base of the pick-ups. A lying item is taken into the first free slot of a hero
// who touches it; using the slot makes a fresh instance of the kind act.
class Item : public Entity {
public:
    // Kind numbers, also the item's icon cell in items.png.
    static constexpr int kGold = 1;
    static constexpr int kAmulet = 2;
    static constexpr int kBoots = 3;
    static constexpr int kSword = 4;
    static constexpr int kPotionLife = 5;
    static constexpr int kPotionPoison = 6;
    static constexpr int kPotionHaste = 7;
    static constexpr int kPotionSlow = 8;
    static constexpr int kPotionChange = 9;

    int kind;
    bool pickedUp = false;
    // Not owned: the hero the last action acted on; use particles follow it.
    Player* target = nullptr;

    static ALLEGRO_BITMAP* items;
    static ALLEGRO_SAMPLE* sound;

    explicit Item(int kind);

    Item* clone() const override = 0;
    // Whom it acted on, turned to their copy; a lying item acted on no one.
    void relink(const EntityLinks& links) override {
        if (target) relinkTarget(links);
    }
    // Here, where the match's digest takes it in without a call; no kind has its own.
    void hashInto(StateHash& hash) const override {
        Entity::hashInto(hash);
        hash.add(kind, hash.linkCode(target) << 1 | (pickedUp ? 1 : 0));
    }
    // Every field of `same`, an item of the same kind, without a virtual call: no kind
    // of item adds fields of its own, and the kind says the class.
    void assignItem(const Item& same, const EntityLinks& links) {
        *this = same;
        Item::relink(links);
    }
    void collisionWith(Entity* other) override;
    void update(double dt, Map* map, const EntityList& entities) override;
    bool isDead() override;

    // The effect of a use; players is the match's pair of heroes.
    virtual void action(Map* map, const EntityList& entities, Player** players, Player* user) = 0;
    // A new effect that follows the target, owned by the caller; or null.
    virtual ParticleSystem* getUseParticles(Random& random);
    virtual void playUseSound();
    // The HUD icon with its top-left corner at (x, y).
    void renderScreen(int x, int y);

    // A new item of a kind from 1 (Gold) to 9 (PotionChange); null for any other number.
    static Item* create(int kind);

protected:
    // items.png cells: the look of every item lying in the maze but gold, and gold's.
    static constexpr int kUnidentifiedCell = 0;
    static constexpr int kGoldCell = 1;
    static constexpr int kCellSize = 48;
    // What each piece of gear adds to the partner's attack damage.
    static constexpr int kGearDamage = 5;

    // The opening of every carried use: the user's partner gets the effect, the
    // user 1 gold, and the partner becomes the target. Returns the partner.
    Player* beginUse(Player** players, Player* user);
    // The other hero of the pair.
    static Player* partnerOf(Player** players, Player* user);
    // A use effect that follows the target; null when no action has set one.
    ParticleSystem* followTarget(Random& random, int cell, double emitInterval, double startAlpha, double endAlpha, double lifetime,
                                 GeneratorType type, double speed, double acceleration, double duration) const;
    // The world draw with the given items.png cell.
    void renderInWorld(const Camera& camera, int worldCell);

private:
    void relinkTarget(const EntityLinks& links);
};
