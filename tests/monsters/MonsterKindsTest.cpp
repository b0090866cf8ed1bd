/*
 * Compares the monster kinds with one table of expected numbers, death burst settings, sounds and
 * sheets. The table-driven tests walk the rows, build a fresh monster through the row's create
 * pointer and name the row in each failure message. Rows also hold the addresses of the class-wide
 * sheet and sound slots, which lets the drawing test swap a bitmap in and the sound test compare
 * slots without loading audio. A new kind is covered by adding a row, apart from state that only
 * its own class has.
 */
#include <gtest/gtest.h>

#include <memory>

#include "monsters/Bat.h"
#include "monsters/Construct.h"
#include "monsters/Ghost.h"
#include "monsters/Goblin.h"
#include "monsters/Medusa.h"
#include "monsters/Minotaur.h"
#include "monsters/Spider.h"
#include "monsters/Witch.h"
#include "monsters/Zombie.h"
#include "particles/Particle.h"
#include "particles/ParticleSystem.h"
#include "support/Canvas.h"
#include "world/Camera.h"
#include "world/Random.h"

namespace {

// Gives each kind a plain function of the same type, so that the table can hold constructors as
// pointers. The caller owns the result; the tests put it in a unique_ptr<Monster>, which deletes
// through the base class and so relies on a virtual destructor there.
template <class Kind>
Monster* make() {
    return new Kind();
}

struct KindCase {
    const char* name;
    Monster* (*create)();
    int health;
    int damage;
    int speed;
    int weakness;
    int bounty;
    double sightRange;
    int deathCell;
    double burstAcceleration;
    double burstDuration;
    // The address of the class's slot, not the bitmap in it, so that a test can replace what the
    // slot holds and put it back.
    ALLEGRO_BITMAP** sheet;
    const char* soundPath;
    ALLEGRO_SAMPLE** sound;
};

// The row's position matters too: the drawing test derives its shade from it, from 40 for the
// first row to 200 for the ninth. The eleventh row would reach 240, and a twelfth would pass 255,
// the top of a colour channel.
const KindCase kKinds[] = {
    {"Spider", make<Spider>, 20, 15, 310, 2, 2, 200.0, 6, 0.0, 0.3, &Spider::spider, "resources/sound/spider.wav",
     &Spider::sound},
    {"Bat", make<Bat>, 10, 5, 330, -1, 1, 200.0, 5, 0.0, 0.3, &Bat::bat, "resources/sound/bat.wav", &Bat::sound},
    {"Minotaur", make<Minotaur>, 100, 25, 192, 0, 2, 360.0, 1, 0.0, 0.3, &Minotaur::minotaur,
     "resources/sound/minotaur.wav", &Minotaur::sound},
    {"Construct", make<Construct>, 160, 30, 192, 0, 3, 200.0, 4, 0.0, 0.3, &Construct::construct,
     "resources/sound/construct.wav", &Construct::sound},
    {"Witch", make<Witch>, 100, 30, 256, 1, 3, 200.0, 2, 0.0, 0.3, &Witch::witch, "resources/sound/witch.wav",
     &Witch::sound},
    {"Zombie", make<Zombie>, 60, 25, 128, -1, 1, 200.0, 3, 0.0, 0.3, &Zombie::zombie, "resources/sound/zombie.wav",
     &Zombie::sound},
    {"Medusa", make<Medusa>, 80, 30, 256, 1, 2, 200.0, 8, 0.0, 0.3, &Medusa::medusa, "resources/sound/medusa.wav",
     &Medusa::sound},
    {"Goblin", make<Goblin>, 30, 10, 300, 2, 3, 200.0, 7, 0.0, 0.3, &Goblin::goblin, "resources/sound/goblin.wav",
     &Goblin::sound},
    {"Ghost", make<Ghost>, 60, 20, 192, -1, 2, 200.0, 0, -300.0, 0.5, &Ghost::ghost, "resources/sound/ghost.wav",
     &Ghost::sound},
};

TEST(MonsterKinds, EachKindStartsWithItsOwnNumbers) {
    for (const KindCase& k : kKinds) {
        std::unique_ptr<Monster> m(k.create());
        EXPECT_EQ(m->type, Entity::kMonster) << k.name;
        EXPECT_EQ(m->health, k.health) << k.name;
        EXPECT_EQ(m->damage, k.damage) << k.name;
        EXPECT_EQ(m->baseSpeed, k.speed) << k.name;
        // The current speed has to begin equal to the base speed, with no slowing in force.
        EXPECT_EQ(m->speed, k.speed) << k.name;
        EXPECT_EQ(m->weakness, k.weakness) << k.name;
        EXPECT_EQ(m->bounty, k.bounty) << k.name;
        EXPECT_EQ(m->sightRange, k.sightRange) << k.name;
        EXPECT_EQ(m->attackRange, 36.0) << k.name;
        EXPECT_EQ(m->width, 48) << k.name;
        EXPECT_EQ(m->height, 48) << k.name;
        EXPECT_EQ(m->flip, 0) << k.name;
        EXPECT_EQ(m->state, IDLE) << k.name;
        EXPECT_EQ(m->stateTimer, 0.0) << k.name;
        EXPECT_EQ(m->slowTimer, 0.0) << k.name;
        EXPECT_EQ(m->hurtTimer, 0.0) << k.name;
        EXPECT_FALSE(m->isDead()) << k.name;
    }
}

// Built as a Minotaur and not from the table, whose rows hand out Monster pointers.
TEST(MonsterKinds, MinotaurStartsWithoutAChargeDirection) {
    Minotaur m;
    EXPECT_EQ(m.chargeDirection.x, 0.0);
    EXPECT_EQ(m.chargeDirection.y, 0.0);
}

TEST(MonsterKinds, DeathBurstsLeaveWhereTheMonsterDiedInItsOwnColour) {
    for (const KindCase& k : kKinds) {
        std::unique_ptr<Monster> m(k.create());
        // Both fractions are exact in binary, so the origin can be compared with EXPECT_EQ, and a
        // position cut to whole pixels on the way would show.
        m->position = Vector2D(1234.5, 987.25);
        Random random;
        std::unique_ptr<ParticleSystem> burst(m->getDeathParticles(random));
        // Fatal, unlike the checks after it, because those read through the pointer. The prototype
        // gets the same treatment below.
        ASSERT_NE(burst, nullptr) << k.name;
        EXPECT_EQ(burst->type, BURST) << k.name;
        EXPECT_EQ(burst->origin.x, 1234.5) << k.name;
        EXPECT_EQ(burst->origin.y, 987.25) << k.name;
        EXPECT_EQ(burst->followed, nullptr) << k.name;
        EXPECT_EQ(burst->speed, 100.0) << k.name;
        EXPECT_EQ(burst->acceleration, k.burstAcceleration) << k.name;
        EXPECT_EQ(burst->duration, k.burstDuration) << k.name;
        ASSERT_NE(burst->prototype, nullptr) << k.name;
        EXPECT_EQ(burst->prototype->cell, k.deathCell) << k.name;
        EXPECT_EQ(burst->prototype->width, 32) << k.name;
        EXPECT_EQ(burst->prototype->height, 32) << k.name;
        // The comparison is exact and 0.05 has no exact binary form, so the value has to be the
        // same double as this literal; one that had passed through a float would differ.
        EXPECT_EQ(burst->prototype->emitInterval, 0.05) << k.name;
        EXPECT_EQ(burst->prototype->startAlpha, 1.0) << k.name;
        EXPECT_EQ(burst->prototype->endAlpha, 0.0) << k.name;
        EXPECT_EQ(burst->prototype->lifetime, 1.0) << k.name;
    }
}

TEST(MonsterKinds, EachKindCriesWithItsOwnSound) {
    for (const KindCase& k : kKinds) {
        std::unique_ptr<Monster> m(k.create());
        m->playSound();
        ASSERT_EQ(m->sounds.size(), 1u) << k.name;
        // Paths are compared by their text, since equal literals in two source files may have
        // different addresses. The sample is compared by slot address, so it need not be loaded.
        EXPECT_STREQ(m->sounds[0].path, k.soundPath) << k.name;
        EXPECT_EQ(m->sounds[0].sample, k.sound) << k.name;
    }
}

TEST(MonsterKinds, EachKindDrawsFromItsOwnSheet) {
    const Camera camera(Vector2D(1000, 1000));
    for (const KindCase& k : kKinds) {
        // A sheet of the kind's own shade, lent to its class-wide slot for this draw.
        const int shade = 40 + 20 * static_cast<int>(&k - kKinds);
        // Kept so that the slot can be given back afterwards; it is shared by all monsters of the
        // class and outlives this test.
        ALLEGRO_BITMAP* previous = *k.sheet;
        // One colour over the whole sheet, so the check does not depend on which cell the monster
        // draws. Shades differ by 20 per row, so drawing from another kind's slot cannot give the
        // expected pixel.
        ALLEGRO_BITMAP* sheet = Canvas::solid(48, 96, al_map_rgb(shade, 0, 0));
        *k.sheet = sheet;
        {
            // The inner block ends the canvas and the monster before the slot is restored and the
            // sheet destroyed.
            Canvas canvas;
            std::unique_ptr<Monster> m(k.create());
            m->position = Vector2D(1000, 1000);
            m->render(camera);
            // The monster stands exactly where the camera does and has to cover this pixel. The
            // check is not fatal on purpose: an ASSERT would return at once and leave the slot
            // pointing at the test's sheet.
            EXPECT_EQ(canvas.at(640, 360), (Canvas::Rgba{shade, 0, 0, 255})) << k.name;
        }
        *k.sheet = previous;
        // Destroyed only after the slot has its old value back, so the slot does not point at a
        // freed bitmap.
        al_destroy_bitmap(sheet);
    }
}

}  // namespace
