#pragma once

#include <allegro5/allegro.h>
#include <allegro5/allegro_audio.h>

#include <string>

#include "world/Entity.h"
#include "heroinput/InputEvent.h"

class Item;

// What every hero has: health with a trailing bar, speed, gold, the inventory,
// the hurt state, the attack cooldown and the held directions.
class Player : public Entity {
public:
    static constexpr int kMaxSlots = 6;
    static constexpr int kEmptySlot = -1;
    // Class codes, also the monsters' weaknesses.
    static constexpr int kWarrior = 0;
    static constexpr int kMage = 1;
    static constexpr int kRogue = 2;

    int health = 0;
    double shownHealth = 0.0;
    int attackDamage = 0;
    int speed = 0;
    int slotCount = 1;
    int slotKind[kMaxSlots];
    // Owned: a picked-up item belongs to its slot until it is used.
    Item* slotItem[kMaxSlots];
    // The class it strikes as now, which gear changes; startClass is the one it was made as.
    int classId = kWarrior;
    int startClass = kWarrior;
    double hurtTimer = 0.0;
    bool upHeld = false;
    bool downHeld = false;
    bool leftHeld = false;
    bool rightHeld = false;
    int maxHealth = 0;
    int gold = 0;
    // Owned until the match takes it at the end of the step.
    Entity* pendingAttack = nullptr;
    // The instance of the last item use, until the match takes its particles.
    Item* usedItem = nullptr;
    double attackCooldown = 0.0;

    static ALLEGRO_SAMPLE* hurtSound;
    static ALLEGRO_SAMPLE* missSound;
    static ALLEGRO_SAMPLE* swordSound;
    static ALLEGRO_SAMPLE* fireballSound;
    static ALLEGRO_SAMPLE* daggerSound;

    Player();
    ~Player() override;

    void hashInto(StateHash& hash) const override;
    BoundingBox hasMapCollision(Map* map) override;
    void update(double dt, Map* map, const EntityList& entities) override;
    bool isDead() override;

    virtual std::string getName() = 0;
    virtual void prepareAttack() = 0;
    // The HUD portrait with its top-left corner at (x, y).
    virtual void renderScreen(int x, int y) = 0;

    // One input from this hero's player; players is the match's pair of heroes.
    void inputEvent(InputEvent event, Map* map, const EntityList& entities, Player** players);
    void playHurtSound();
    void playMissSound();
    // The icon of the current classId above the hero's head.
    void renderWeakness(const Camera& camera);
    // The same icon with its top-left corner at a screen point, as the HUD shows it.
    void renderClassIcon(float x, float y) const;

    // Frame sheet columns: standing and its breath, four steps of a walk, the lunge.
    static constexpr int kBreathColumn = 0;
    static constexpr int kWalkColumn = 2;
    static constexpr int kWalkFrames = 4;
    static constexpr int kLungeColumn = 6;
    // The frame it is drawn in, from what it does: lunging just after an attack (a class
    // whose attacks wait `cooldown` apart), walking while a direction is held, the steps
    // following its own position, else breathing with the step shown. Reads, never writes.
    int frameColumn(int step, double cooldown) const;
    // The hurt rim shows while hurt, blinking.
    bool hurtRimShown() const;

protected:
    // Finishes a copy made by a class's copy constructor: the slots get items of their
    // own, and nothing is pending between steps.
    Player* copySlots(Player* copy) const;
    // A class's copy assignment for a copied game: the slots keep their own items,
    // which take the fields of `same`'s, and nothing is pending. The match gives each
    // slot an item of the class of `same`'s first.
    template <class Hero>
    static void assignHero(Hero& hero, const Hero& same, const EntityLinks& links) {
        Item* own[kMaxSlots];
        for (int i = 0; i < kMaxSlots; ++i) own[i] = hero.slotItem[i];
        hero.dropPending();
        hero = same;
        hero.keepSlots(own, same, links);
    }
    // The numbers that make a class, set by each class's constructor.
    void setClassValues(int classId, int health, int attackDamage, int speed, int slotCount);
    // Starts the cooldown, holds the new attack for the match and notes its sound.
    void launchAttack(Entity* attack, double cooldown, ALLEGRO_SAMPLE*& sound, const char* soundPath);
    // The hero in the maze from its frame sheet, in the column frameColumn gives, its hurt
    // rim below it blinking while hurt, then the class icon. A missing sheet draws no hero.
    void drawHero(const Camera& camera, ALLEGRO_BITMAP* frames, double cooldown);
    // The HUD portrait: cell (0, 0), never mirrored, never hurt.
    void drawPortrait(ALLEGRO_BITMAP* sheet, int x, int y);
    // The hero's side of using slot i with `fresh`, a new instance of the slot's
    // kind: it acts first, then the slot is emptied and `fresh` becomes usedItem.
    void useItem(int i, Item* fresh, Map* map, const EntityList& entities, Player** players);

private:
    void useSlot(int i, Map* map, const EntityList& entities, Player** players);
    void keepSlots(Item* const own[kMaxSlots], const Player& same, const EntityLinks& links);
    void dropPending();
    // Turns the hero toward the one direction held, if exactly one is.
    void faceHeldDirection();
    // Moves one coordinate by `step` and pushes the hero back out of the wall it hits.
    void moveAxis(double& coordinate, double step, int halfExtent, Map* map, bool horizontal);
};
