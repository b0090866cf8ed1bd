/*
 * Checks how a Particle is built, cloned, moved, aged and faded. Expected angles come from a
 * second generator, seeded alike or copied beforehand, and comparing both generators afterwards
 * shows how many numbers were drawn. The motion and fade tests set the particle's fields directly,
 * make one call and compare with values worked out by hand.
 */
#include <gtest/gtest.h>

#include <memory>

#include "particles/Particle.h"
#include "world/Random.h"

namespace {

TEST(Particle, AngleComesFromOneDrawInDegreesOfA628Turn) {
    const unsigned seeds[] = {1, 42, 9001};
    for (unsigned seed : seeds) {
        Random expected(seed);
        const int r = expected.draw();
        Random random(seed);
        Particle p(random, 3, 32, 32, 0.03, 1.0, 0.0, 0.4);
        // For r = 450 the remainder is 90, and 90 / 360.0 * 6.28 gives 1.57.
        EXPECT_DOUBLE_EQ(p.angle, (r % 360) / 360.0 * 6.28) << seed;
        EXPECT_TRUE(random == expected) << seed;
        EXPECT_EQ(p.angularVelocity, 0.0);
        EXPECT_EQ(p.age, 0.0);
    }
}

TEST(Particle, CloneCopiesOnlyTheSevenValues) {
    Random random(5);
    Particle proto(random, 7, 32, 16, 0.05, 0.9, 0.2, 0.6);
    // Non-zero values in the fields a clone must reset: a plain copy would fail the zero checks
    // below.
    proto.position = Vector2D(10, 20);
    proto.origin = Vector2D(1, 2);
    proto.velocity = Vector2D(3, 4);
    proto.acceleration = Vector2D(5, 6);
    proto.angularVelocity = 2.5;
    proto.age = 0.3;
    // Copied after proto's own draw, so its next number is the one clone() has to use.
    Random expected = random;
    const int r = expected.draw();
    std::unique_ptr<Particle> p(proto.clone(random));

    EXPECT_EQ(p->cell, 7);
    EXPECT_EQ(p->width, 32);
    EXPECT_EQ(p->height, 16);
    EXPECT_EQ(p->emitInterval, 0.05);
    EXPECT_EQ(p->startAlpha, 0.9);
    EXPECT_EQ(p->endAlpha, 0.2);
    EXPECT_EQ(p->lifetime, 0.6);
    EXPECT_EQ(p->age, 0.0);
    EXPECT_EQ(p->angularVelocity, 0.0);
    EXPECT_DOUBLE_EQ(p->angle, (r % 360) / 360.0 * 6.28);  // a fresh draw
    EXPECT_TRUE(random == expected);
    for (const Vector2D* v : {&p->position, &p->origin, &p->velocity, &p->acceleration}) {
        EXPECT_EQ(v->x, 0.0);
        EXPECT_EQ(v->y, 0.0);
    }
}

TEST(Particle, MovesWithTheVelocityAlreadyAccelerated) {
    Random random;
    Particle p(random, 0, 32, 32, 0.03, 1.0, 0.0, 10.0);
    p.position = Vector2D(1, 2);
    p.velocity = Vector2D(10, -20);
    p.acceleration = Vector2D(4, 100);
    p.angle = 1.0;
    p.angularVelocity = 2.0;
    p.update(0.5);
    // Velocity steps first: 10 + 4 * 0.5 = 12 and -20 + 100 * 0.5 = 30. Position then uses the new
    // values: 1 + 12 * 0.5 = 7 and 2 + 30 * 0.5 = 17.
    EXPECT_EQ(p.velocity.x, 12);
    EXPECT_EQ(p.velocity.y, 30);
    // Explicit Euler would give (6, -8); the exact path (6.5, 4.5).
    EXPECT_EQ(p.position.x, 7);
    EXPECT_EQ(p.position.y, 17);
    EXPECT_EQ(p.angle, 2.0);
    EXPECT_EQ(p.age, 0.5);
}

TEST(Particle, AgeStopsAtTheLifetime) {
    struct Case {
        double age, dt, expected;
        bool dead;
    } cases[] = {
        {0.0, 0.25, 0.25, false},
        {0.3, 0.25, 0.4, true},
        {0.4, 0.25, 0.4, true},
        {0.15, 0.25, 0.4, true},  // lands exactly on the lifetime
    };
    for (const Case& c : cases) {
        Random random;
        Particle p(random, 0, 32, 32, 0.03, 1.0, 0.0, 0.4);
        p.age = c.age;
        // 0.3 + 0.25 would be 0.55, so the age is held at the lifetime, 0.4, and reaching it
        // counts as dead.
        p.update(c.dt);
        EXPECT_DOUBLE_EQ(p.age, c.expected) << c.age;
        EXPECT_EQ(p.isDead(), c.dead) << c.age;
    }
}

TEST(Particle, AlphaIsTheTruncatedFadeKeptToItsLowByte) {
    struct Case {
        double age, startAlpha, endAlpha;
        int alpha;
    } cases[] = {
        {0.0, 1.0, 0.0, 255},  {0.2, 1.0, 0.0, 127},                                             // 127.5 truncates
        {0.4, 1.0, 0.3, 76},   {0.4, 1.0, 0.0, 0},   {0.1, 0.5, 0.5, 127}, {0.0, 1.2, 0.0, 50},  // 306 wraps
        {0.0, -0.1, 0.0, 231},                                                                   // -25 wraps
    };
    for (const Case& c : cases) {
        Random random;
        Particle p(random, 0, 32, 32, 0.03, c.startAlpha, c.endAlpha, 0.4);
        p.age = c.age;
        // Age 0.2 is half of the lifetime, so 1.0 fades to 0.5. An end alpha of 0.3 gives 76.5,
        // cut to 76; 306 - 256 leaves 50, and -25 + 256 gives 231.
        EXPECT_EQ(p.alphaByte(), c.alpha) << c.age << " " << c.startAlpha << " " << c.endAlpha;
    }
}

}  // namespace
