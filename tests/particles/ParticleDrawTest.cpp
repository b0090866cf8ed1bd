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

// A spinning spark is never turned by an odd angle: its pixels stay upright, and the angle
// only picks the spark as painted or the one painted an eighth of a turn on.
TEST(ParticleTurn, AnglePicksAnUprightPictureByTheNearestEighth) {
    // Both pictures red with a marked top-left corner: blue as painted, green turned.
    auto marked = [](ALLEGRO_COLOR mark) {
        ALLEGRO_BITMAP* b = Canvas::solid(kSize, kSize * kCells, al_map_rgb(255, 0, 0));
        ALLEGRO_BITMAP* previous = al_get_target_bitmap();
        al_set_target_bitmap(b);
        for (int cell = 0; cell < kCells; ++cell)
            al_draw_filled_rectangle(0, cell * kSize, 4, cell * kSize + 4, mark);
        al_set_target_bitmap(previous);
        return b;
    };
    Particle::particles = marked(al_map_rgb(0, 0, 255));
    Particle::particlesTurned = marked(al_map_rgb(0, 255, 0));
    constexpr double kEighth = 0.785398;
    struct Case {
        double angle;
        bool turned;
    } cases[] = {
        {0.0, false},         {0.3, false},         {0.5, true},          {kEighth, true},    {1.1, true},
        {2 * kEighth, false}, {3 * kEighth, true},  {6.28, false},        {40.0 * kEighth + 0.1, false},
    };
    const Camera camera{Vector2D(1000, 1000)};
    Random random;
    for (const Case& c : cases) {
        Canvas canvas;
        Particle p(random, 2, kSize, kSize, 0.03, 1.0, 1.0, 0.4);
        p.position = Vector2D(1000, 1000);
        p.angle = c.angle;
        p.render(camera);
        // The corner mark lands at the top-left of the 64-pixel square, upright, 8 pixels wide.
        const Canvas::Rgba corner = canvas.at(610, 330), beside = canvas.at(618, 330), centre = canvas.at(640, 360);
        EXPECT_EQ(corner.g, c.turned ? 255 : 0) << c.angle;
        EXPECT_EQ(corner.b, c.turned ? 0 : 255) << c.angle;
        EXPECT_EQ(beside.r, 255) << c.angle;
        EXPECT_EQ(centre.r, 255) << c.angle;
        EXPECT_EQ(p.showsTurned(), c.turned) << c.angle;
    }
    al_destroy_bitmap(Particle::particles);
    al_destroy_bitmap(Particle::particlesTurned);
    Particle::particles = Particle::particlesTurned = nullptr;
}
