/*
 * Checks how a particle system emits, moves and drops its particles, by stepping it with chosen
 * time steps and reading its public fields after an update. A helper builds a system around a
 * prototype particle that is cloned for an emission. Expected launches are worked out apart from
 * the system, by replaying the same seed through a second generator, so the order and number of
 * random draws are part of what is tested. Particles belong to the system's list: a pointer taken
 * from it is good only until the update that removes that particle.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "world/Entity.h"
#include "particles/Particle.h"
#include "particles/ParticleSystem.h"
#include "world/Random.h"

namespace {

constexpr double kDt = 1.0 / 60.0;

// Something in the maze for a system to follow.
class Marker : public Entity {
public:
    // Nothing in the class moves it, since update is empty: the position changes only when a test
    // writes it.
    explicit Marker(Vector2D at) { position = at; }
    void collisionWith(Entity*) override {}
    void update(double, Map*, const EntityList&) override {}
    Entity* clone() const override { return new Marker(*this); }
    void assign(const Entity& same, const EntityLinks& links) override { assignKind(*this, same, links); }
    void render(const Camera&) override {}
};

// The prototype's own angle is never used: every emission draws a fresh one.
std::unique_ptr<ParticleSystem> systemAt(Vector2D at, GeneratorType type, double interval, double lifetime,
                                         double speed, double acceleration, double duration) {
    // A generator of its own, so that making the prototype takes no draws from the seeded one a
    // test passes to update.
    Random prototypeChance;
    return std::make_unique<ParticleSystem>(new Particle(prototypeChance, 0, 32, 32, interval, 1.0, 0.0, lifetime),
                                            type, at, speed, acceleration, duration);
}

TEST(ParticleSystem, EmitsAtMostOneParticleATickWhileItRuns) {
    struct Case {
        double interval, duration;
        std::vector<int> emittingTicks;
    } cases[] = {
        {0.015, 0.21, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
        {0.005, 0.21, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},  // no catching up
        {0.03, 0.13, {2, 4, 6}},
        {0.04, 0.19, {3, 5, 8, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.interval);
        Random random(1);
        auto system = systemAt(Vector2D(100, 100), BURST, c.interval, 10.0, 50, 0, c.duration);
        std::vector<int> ticks;
        for (int tick = 1; tick <= 30; ++tick) {
            const size_t before = system->liveParticles.size();
            system->update(kDt, random);
            const size_t after = system->liveParticles.size();
            ASSERT_LE(after, before + 1);
            if (after > before) ticks.push_back(tick);
        }
        EXPECT_EQ(ticks, c.emittingTicks);
        // Elapsed stops exactly at the duration however many ticks follow. The 10 s lifetime
        // outlasts the 30 ticks (half a second), so the particles still keep the system alive.
        EXPECT_EQ(system->elapsed, c.duration);
        EXPECT_FALSE(system->isDead());
    }
}

// Elapsed time is advanced before the emission is decided, and the end is exclusive: a step of
// exactly 0.3 emits nothing, though it is far longer than the interval. With no particle to wait
// for, the system is dead at once.
TEST(ParticleSystem, UpdateAsLongAsTheDurationEmitsNothing) {
    const double steps[] = {0.3, 0.5};
    for (double dt : steps) {
        auto system = systemAt(Vector2D(0, 0), BURST, 0.015, 0.4, 100, 0, 0.3);
        Random random;
        system->update(dt, random);
        EXPECT_TRUE(system->liveParticles.empty()) << dt;
        EXPECT_EQ(system->elapsed, 0.3) << dt;
        EXPECT_TRUE(system->isDead()) << dt;
    }
}

// The comparison is strict. Halves and quarters are exact in binary, so the timer can be compared
// with EXPECT_EQ: 0.5 stays, then 0.75 emits and leaves 0.25.
TEST(ParticleSystem, TimerEqualToIntervalDoesNotEmit) {
    auto system = systemAt(Vector2D(0, 0), BURST, 0.5, 10.0, 100, 0, 2.0);
    Random random;
    system->update(0.5, random);
    EXPECT_TRUE(system->liveParticles.empty());
    EXPECT_EQ(system->emitTimer, 0.5);
    system->update(0.25, random);
    EXPECT_EQ(system->liveParticles.size(), 1u);
    EXPECT_EQ(system->emitTimer, 0.25);  // the remainder carries over
}

TEST(ParticleSystem, DiesOnlyWhenDoneEmittingAndEmpty) {
    // Interval 0.1, lifetime 0.5, duration 0.3, steps of 0.25: one particle at the first step.
    auto system = systemAt(Vector2D(0, 0), BURST, 0.1, 0.5, 100, 0, 0.3);
    Random random;
    system->update(0.25, random);
    ASSERT_EQ(system->liveParticles.size(), 1u);
    EXPECT_EQ(system->liveParticles[0]->age, 0.25);  // a new particle moves in the call that made it
    EXPECT_FALSE(system->isDead());

    system->update(0.25, random);
    EXPECT_EQ(system->elapsed, 0.3);
    ASSERT_EQ(system->liveParticles.size(), 1u);  // at its lifetime, still drawn once
    EXPECT_EQ(system->liveParticles[0]->age, 0.5);
    EXPECT_FALSE(system->isDead());

    // The particle reached its lifetime in the update before and stayed; this one removes it. A
    // system is dead only once both its time and its list have run out.
    system->update(0.25, random);
    EXPECT_TRUE(system->liveParticles.empty());
    EXPECT_TRUE(system->isDead());
}

TEST(ParticleSystem, EmittingWithAnEmptyListIsNotDead) {
    // An interval of 5 s keeps the list empty while the duration still runs, so an empty list
    // alone must not count as dead.
    auto system = systemAt(Vector2D(0, 0), BURST, 5.0, 0.4, 100, 0, 1.0);
    Random random;
    system->update(kDt, random);
    EXPECT_TRUE(system->liveParticles.empty());
    EXPECT_FALSE(system->isDead());
}

TEST(ParticleSystem, DeadParticlesLeaveInOrder) {
    auto system = systemAt(Vector2D(0, 0), BURST, 0.015, 10.0, 100, 0, 1.0);
    Random random;
    for (int i = 0; i < 3; ++i) system->update(kDt, random);
    ASSERT_EQ(system->liveParticles.size(), 3u);
    Particle* first = system->liveParticles[0];
    Particle* third = system->liveParticles[2];
    // Ageing the middle one by hand forces a single removal. The survivors must close up in order,
    // with the new particle behind them, not have the last moved into the gap.
    system->liveParticles[1]->age = system->liveParticles[1]->lifetime;
    system->update(kDt, random);
    ASSERT_EQ(system->liveParticles.size(), 3u);  // one gone, one new
    EXPECT_EQ(system->liveParticles[0], first);
    EXPECT_EQ(system->liveParticles[1], third);
}

// The three draws an emission makes: the clone's angle, then b, then a.
struct Draws {
    int angle, b, a;
};

// Separate statements fix the order of the draws. The later draw, a, goes to x and the earlier, b,
// to y.
Draws drawsOf(unsigned seed) {
    Random random(seed);
    Draws d;
    d.angle = random.draw();
    d.b = random.draw();
    d.a = random.draw();
    return d;
}

// Compares a first emission of the five generator types with a launch computed here from the same
// seed.
TEST(ParticleSystem, EachGeneratorLaunchesItsWay) {
    const Vector2D spawn(500, 300);
    const double speed = 100, accel = 40, dt = 0.25;
    struct Case {
        GeneratorType type;
        unsigned seed;
    } cases[] = {{BURST, 11}, {CONVERGE, 12}, {RISE_SPINNING, 13}, {RISE, 14}, {FALL, 15}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const Draws r = drawsOf(c.seed);
        // Both orders of the draws must be told apart.
        ASSERT_NE(r.a % 100, r.b % 100);
        ASSERT_NE(r.a % 40, r.b % 40);
        // Remainders 80 and 10, for example, give (30, -40), so the unit vector (0.6, -0.8).
        const Vector2D unit = Vector2D(r.a % 100 - 50, r.b % 100 - 50).normalize();
        const Vector2D jitter(r.a % 40 - 20, r.b % 40 - 20);
        const double drawnAngle = (r.angle % 360) / 360.0 * 6.28;

        Vector2D launch, d;
        double spin = 2.5, angle0 = drawnAngle;
        // Screen y grows downwards, so rising is (0, -1). Converging starts 64 pixels out and
        // heads back: with (0.6, -0.8) it leaves (538.4, 248.8) along (-0.6, 0.8). RISE and FALL
        // have their angle set to 0, yet the angle is still drawn, as the count of draws below
        // shows.
        switch (c.type) {
            case BURST: launch = spawn, d = unit; break;
            case CONVERGE: launch = spawn.add(unit.mult(64)), d = unit.mult(-1); break;
            case RISE_SPINNING: launch = spawn.add(jitter), d = Vector2D(0, -1); break;
            case RISE: launch = spawn.add(jitter), d = Vector2D(0, -1), spin = 0, angle0 = 0; break;
            case FALL:
                launch = spawn.add(jitter).add(Vector2D(0, -32)), d = Vector2D(0, 1), spin = 0, angle0 = 0;
                break;
        }

        auto system = systemAt(spawn, c.type, 0.1, 1.0, speed, accel, 1.0);
        Random random(c.seed);
        system->update(dt, random);
        ASSERT_EQ(system->liveParticles.size(), 1u);
        // Those three draws and no more.
        Random three(c.seed);
        for (int i = 0; i < 3; ++i) three.next();
        EXPECT_TRUE(random == three);
        const Particle& p = *system->liveParticles[0];
        // Launched, then moved once in the same call.
        const Vector2D v = d.mult(speed + accel * dt);
        // The origin is the spawn point itself, without the jitter or offset added to the launch
        // position.
        EXPECT_DOUBLE_EQ(p.origin.x, spawn.x);
        EXPECT_DOUBLE_EQ(p.origin.y, spawn.y);
        EXPECT_NEAR(p.velocity.x, v.x, 1e-9);
        EXPECT_NEAR(p.velocity.y, v.y, 1e-9);
        EXPECT_NEAR(p.acceleration.x, d.x * accel, 1e-9);
        EXPECT_NEAR(p.acceleration.y, d.y * accel, 1e-9);
        // Velocity is updated before position, so the step uses the new speed: 100 + 40 * 0.25 =
        // 110, which moves it 27.5 pixels, not 25.
        EXPECT_NEAR(p.position.x, launch.x + v.x * dt, 1e-9);
        EXPECT_NEAR(p.position.y, launch.y + v.y * dt, 1e-9);
        EXPECT_EQ(p.angularVelocity, spin);
        EXPECT_NEAR(p.angle, angle0 + spin * dt, 1e-9);
    }
}

// Remainders of 50 give the vector (0, 0), whose normalized form must be zero and not a division
// by zero. Acceleration follows the same direction, so -300 does not move the particle either.
TEST(ParticleSystem, ZeroRandomVectorLaunchesStill) {
    // Seed 9601 makes both direction remainders 50.
    const unsigned seed = 9601;
    const Draws r = drawsOf(seed);
    ASSERT_EQ(r.b % 100, 50);
    ASSERT_EQ(r.a % 100, 50);
    const GeneratorType types[] = {BURST, CONVERGE};
    for (GeneratorType type : types) {
        auto system = systemAt(Vector2D(200, 100), type, 0.01, 1.0, 120, -300, 1.0);
        Random random(seed);
        system->update(kDt, random);
        ASSERT_EQ(system->liveParticles.size(), 1u);
        const Particle& p = *system->liveParticles[0];
        EXPECT_EQ(p.velocity.x, 0.0) << type;
        EXPECT_EQ(p.velocity.y, 0.0) << type;
        EXPECT_EQ(p.position.x, 200) << type;  // converging ones start on the spawn point
        EXPECT_EQ(p.position.y, 100) << type;
    }
}

TEST(ParticleSystem, GhostBurstBrakesAndComesBackThroughTheSpawnPoint) {
    Random random(3);
    const Vector2D spawn(640, 640);
    // One particle: the second tick is past the duration.
    auto system = systemAt(spawn, BURST, 0.01, 1.0, 100, -300, 0.02);
    system->update(kDt, random);
    ASSERT_EQ(system->liveParticles.size(), 1u);
    const Particle* p = system->liveParticles[0];
    // After one tick the speed is still 95 outwards, so the velocity gives the launch direction.
    // The assertion below rules out a zero draw, which would make the checks on the path
    // meaningless.
    const Vector2D d = p->velocity.normalize();
    ASSERT_GT(std::abs(d.x) + std::abs(d.y), 0.5);

    // Signed distances from the spawn point, along the launch direction and at right angles to it.
    auto along = [&] { return (p->position.x - spawn.x) * d.x + (p->position.y - spawn.y) * d.y; };
    auto across = [&] { return (p->position.x - spawn.x) * d.y - (p->position.y - spawn.y) * d.x; };
    int turnTick = 0;
    double farthest = 0;
    // Speed falls by 5 a tick, reaching zero near tick 20. After n ticks the distance is (100n -
    // 2.5n(n + 1)) / 60: about 1.6 at tick 38, 0 at 39 and -3.4 at 41. The 45 ticks stay within
    // the lifetime of 1 s.
    for (int tick = 2; tick <= 45; ++tick) {
        system->update(kDt, random);
        ASSERT_EQ(system->liveParticles.size(), 1u);
        const double v = p->velocity.x * d.x + p->velocity.y * d.y;
        if (!turnTick && v <= 0) turnTick = tick;
        if (along() > farthest) farthest = along();
        EXPECT_NEAR(across(), 0.0, 1e-9);
        if (tick == 38) {
            EXPECT_GT(along(), 0.0);
        }
        if (tick == 41) {
            EXPECT_LT(along(), 0.0);
        }
    }
    // Stops after a third of a second, about 16 pixels out.
    EXPECT_GE(turnTick, 19);
    EXPECT_LE(turnTick, 21);
    // The smooth motion gives 100 * 100 / (2 * 300) = 16.67; whole ticks reach only 15.83, hence
    // the tolerance of 1.
    EXPECT_NEAR(farthest, 100.0 / 6.0, 1.0);
}

TEST(ParticleSystem, FollowedEntityMovesTheSpawnPointOnly) {
    Random random(8);
    // Declared before the system, which keeps its address, so it is destroyed after it.
    Marker marker(Vector2D(100, 100));
    ParticleSystem system(new Particle(random, 0, 32, 32, 0.015, 1.0, 0.0, 10.0), BURST, &marker, 60, 0, 1.0);
    EXPECT_EQ(system.followed, &marker);
    system.update(kDt, random);
    ASSERT_EQ(system.liveParticles.size(), 1u);
    const Particle* older = system.liveParticles[0];
    const Vector2D olderWas = older->position;

    marker.position = Vector2D(300, 50);
    system.update(kDt, random);
    ASSERT_EQ(system.liveParticles.size(), 2u);
    const Particle* newer = system.liveParticles[1];
    EXPECT_EQ(newer->origin.x, 300);
    EXPECT_EQ(newer->origin.y, 50);
    // One tick at speed 60 without acceleration is 1 pixel, whatever the direction drawn.
    EXPECT_NEAR(newer->position.distanceTo(Vector2D(300, 50)), 60 * kDt, 1e-9);
    // The older one keeps flying its own way from where it started.
    EXPECT_EQ(older->origin.x, 100);
    EXPECT_EQ(older->origin.y, 100);
    EXPECT_NEAR(older->position.x, olderWas.x + older->velocity.x * kDt, 1e-9);
    EXPECT_NEAR(older->position.y, olderWas.y + older->velocity.y * kDt, 1e-9);
    // The fixed origin is where the entity was when the system was made.
    EXPECT_EQ(system.origin.x, 100);
    EXPECT_EQ(system.origin.y, 100);
}

}  // namespace
