/*
 * Checks the damage monsters do by touch: who can be hurt, how often, and which hero is struck
 * when several are in reach. A hurt hero gets a timer of one second, and while that runs further
 * touches do nothing. The first test calls collisionWith directly; the others run whole ticks over
 * an entity list, where the order of the list decides who strikes and who is struck.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MonsterFixtures.h"
#include "monsters/Goblin.h"
#include "monsters/Witch.h"

namespace {

TEST(MonsterContact, TouchHurtsOnlyAHeroThatIsNotStillHurt) {
    struct Case {
        const char* name;
        int otherType;
        int health;
        double hurtTimer;
        int expectHealth;
        double expectHurtTimer;
        int expectSounds;
    } cases[] = {
        {"hero takes the witch's damage", Entity::kHero, 100, 0.0, 70, 1.0, 1},
        {"health stops at zero", Entity::kHero, 20, 0.0, 0, 1.0, 1},
        {"exactly the damage left", Entity::kHero, 30, 0.0, 0, 1.0, 1},
        {"hero still hurt is immune", Entity::kHero, 100, 0.01, 100, 0.01, 0},
        {"another monster is ignored", Entity::kMonster, 100, 0.0, 100, 0.0, 0},
        {"an item is ignored", Entity::kItem, 100, 0.0, 100, 0.0, 0},
        {"an attack is ignored", Entity::kAttack, 100, 0.0, 100, 0.0, 0},
    };
    for (const Case& c : cases) {
        Witch witch;
        TestHero other(Vector2D(0, 0), c.health);
        // The type field decides and not the class, so one TestHero can stand in for a monster, an
        // item or an attack.
        other.type = c.otherType;
        other.hurtTimer = c.hurtTimer;
        witch.collisionWith(&other);
        EXPECT_EQ(other.health, c.expectHealth) << c.name;
        EXPECT_EQ(other.hurtTimer, c.expectHurtTimer) << c.name;
        EXPECT_EQ(soundsOf(other), std::vector<std::string>(c.expectSounds, "resources/sound/hurt.wav")) << c.name;
        // The hurt sound is queued on the one who is hit, never on the witch.
        EXPECT_TRUE(witch.sounds.empty()) << c.name;
    }
}

// The ticks at which the hero lost health.
std::vector<int> hurtTicks(const EntityList& entities, const TestHero& hero, Map* map, int ticks) {
    std::vector<int> at;
    for (int t = 0; t < ticks; ++t) {
        // Compared around a whole tick, so two blows in one tick would count as a single entry;
        // the final health in the tests would reveal them.
        const int before = hero.health;
        tick(entities, map);
        if (hero.health != before) at.push_back(t);
    }
    return at;
}

TEST(MonsterContact, HeroIsHurtAtMostOnceASecondWhateverTheCrowd) {
    auto map = openMap();
    map->random = Random(7);
    const Vector2D spot = cellCentre(32, 32);
    TestHero hero(spot);
    Witch witch;
    Goblin goblinA, goblinB;
    // The casts give the braced list one common element type, which the loop needs; Witch* and
    // Goblin* together would not compile.
    for (Monster* m : {static_cast<Monster*>(&witch), static_cast<Monster*>(&goblinA), static_cast<Monster*>(&goblinB)})
        m->position = spot;
    const EntityList entities = {&hero, &witch, &goblinA, &goblinB};

    const std::vector<int> at = hurtTicks(entities, hero, map.get(), 150);

    // 2.5 s of contact: hurt at the start and each time the second has run out.
    ASSERT_EQ(at.size(), 3u);
    // A full second of 60 ticks has to pass between two blows, however many monsters stand on the
    // hero.
    for (size_t i = 1; i < at.size(); ++i) EXPECT_GE(at[i] - at[i - 1], 60);
    // The first monster of the list strikes every time: the witch, 30 a blow.
    EXPECT_EQ(hero.health, 10);
    EXPECT_EQ(soundsOf(hero), std::vector<std::string>(3, "resources/sound/hurt.wav"));
}

TEST(MonsterContact, OnlyTheFirstHeroOfTheListIsHurtWhenBothTouch) {
    auto map = openMap();
    map->random = Random(7);
    const Vector2D spot = cellCentre(32, 32);
    // Ten pixels aside, so the witch touches both heroes at once.
    TestHero first(spot), second(Vector2D(spot.x + 10, spot.y));
    Witch witch;
    witch.position = spot;
    const EntityList entities = {&first, &second, &witch};

    const std::vector<int> at = hurtTicks(entities, first, map.get(), 90);

    EXPECT_EQ(at.size(), 2u);
    // Within 90 ticks there is a blow at the start and one after a second: 100 - 2 * 30 = 40.
    EXPECT_EQ(first.health, 40);
    // Still shielded by the first hero, even while the first is immune.
    EXPECT_EQ(second.health, 100);
}

TEST(MonsterContact, MonsterStandingAttackedHeroDoesNotMove) {
    auto map = openMap();
    map->random = Random(3);
    TestHero hero(cellCentre(32, 32));
    Goblin goblin;
    // 30 pixels away is inside the goblin's reach of 36, so it attacks at once instead of stepping
    // closer.
    goblin.position = Vector2D(hero.position.x + 30, hero.position.y);
    const EntityList entities = {&hero, &goblin};
    for (int t = 0; t < 30; ++t) tick(entities, map.get());
    EXPECT_EQ(goblin.state, ATTACK);
    EXPECT_EQ(goblin.position.x, hero.position.x + 30);
    EXPECT_EQ(goblin.position.y, hero.position.y);
    // Thirty ticks are half a second, less than the hero's immunity, so a single blow of 10 has
    // landed.
    EXPECT_EQ(hero.health, 90);
}

}  // namespace
