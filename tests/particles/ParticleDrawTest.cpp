/*
 * Renders particles onto a test canvas and checks single pixels for place, size and brightness.
 * The fixture swaps a made-up cell sheet into the static bitmap that particles draw from, so no
 * picture file is needed, and takes it away after each test.
 */
#include <allegro5/allegro_primitives.h>
#include <gtest/gtest.h>

#include "particles/Particle.h"
#include "particles/ParticleSystem.h"
#include "support/Canvas.h"
#include "world/Camera.h"
#include "world/Random.h"

namespace {

constexpr int kSize = 32;
constexpr int kCells = 17;
constexpr int kWhiteCell = 4;

// The colour only: the canvas's own alpha depends on the blender.
bool grey(const Canvas::Rgba& c, int level) { return c.r == level && c.g == level && c.b == level; }

class ParticleDraw : public testing::Test {
protected:
    void SetUp() override {
        // Every cell red but one white, to see which row is drawn.
        Particle::particles = Canvas::solid(kSize, kSize * kCells, al_map_rgb(255, 0, 0));
        // Drawing goes to the current target, so the old one is put back before a test makes its
        // canvas.
        ALLEGRO_BITMAP* previous = al_get_target_bitmap();
        al_set_target_bitmap(Particle::particles);
        al_draw_filled_rectangle(0, kWhiteCell * kSize, kSize, (kWhiteCell + 1) * kSize, al_map_rgb(255, 255, 255));
        al_set_target_bitmap(previous);
    }
    void TearDown() override {
        al_destroy_bitmap(Particle::particles);
        // The pointer is static and would otherwise dangle into later tests.
        Particle::particles = nullptr;
    }
    // World (1000, 1000) is screen (640, 360).
    const Camera camera{Vector2D(1000, 1000)};
    Random random;
};

TEST_F(ParticleDraw, DrawsItsCellTwiceAsLargeWithTheFadedAlpha) {
    Canvas canvas;
    Particle p(random, kWhiteCell, kSize, kSize, 0.03, 1.0, 0.0, 0.4);
    p.position = Vector2D(1000, 1000);
    p.angle = 0.0;
    p.age = 0.2;  // halfway: alpha 127 over black
    p.render(camera);

    EXPECT_TRUE(grey(canvas.at(640, 360), 127));
    // The 32-pixel cell is drawn 64 wide around (640, 360), covering x 608 to 671 and y 328 to
    // 391. The corners are checked here, and the first pixel outside each edge below.
    EXPECT_TRUE(grey(canvas.at(608, 328), 127));
    EXPECT_TRUE(grey(canvas.at(671, 391), 127));
    EXPECT_TRUE(canvas.isBlack(607, 360));
    EXPECT_TRUE(canvas.isBlack(672, 360));
    EXPECT_TRUE(canvas.isBlack(640, 327));
    EXPECT_TRUE(canvas.isBlack(640, 392));
}

TEST_F(ParticleDraw, SystemDrawsEveryLiveParticle) {
    Canvas canvas;
    ParticleSystem system(new Particle(random, kWhiteCell, kSize, kSize, 0.03, 1.0, 1.0, 0.4), BURST, Vector2D(0, 0),
                          0, 0, 1.0);
    // With the camera at (1000, 1000) these land on screen at (540, 360) and (740, 410). Their
    // squares end at x 571 and start at x 708, so the middle of the screen stays black.
    const Vector2D at[] = {Vector2D(900, 1000), Vector2D(1100, 1050)};
    for (const Vector2D& a : at) {
        Particle* p = system.prototype->clone(random);
        p->position = a;
        system.liveParticles.push_back(p);
    }
    system.render(camera);
    EXPECT_TRUE(grey(canvas.at(540, 360), 255));
    EXPECT_TRUE(grey(canvas.at(740, 410), 255));
    EXPECT_TRUE(canvas.isBlack(640, 360));
}

}  // namespace
