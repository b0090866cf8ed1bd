#include <allegro5/allegro_primitives.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "PlayDoubles.h"
#include "match/Match.h"
#include "particles/Particle.h"
#include "particles/ParticleSystem.h"
#include "play/HurtShake.h"
#include "play/MatchView.h"
#include "support/Canvas.h"
#include "world/Camera.h"

using namespace play_test;

namespace {

using Rgba = Canvas::Rgba;

// Steps a blow is behind: the hurt state a hero shows that many steps after it.
double hurtAfter(int steps) { return steps < 0 ? 0.0 : 1.0 - steps / 60.0; }

TEST(HurtShake, FollowsTheLatestBlowForAFewStepsInWholeArtPixels) {
    struct Case {
        const char* what;
        int first, second;  // steps since each hero's blow, -1 unhurt
        bool shaken;
        int sameAsFirst;  // the shake of a blow this many steps back
    } cases[] = {
        {"nobody hurt", -1, -1, false, 0},
        {"the blow's own step", 0, -1, true, 0},
        {"a step later", 1, -1, true, 1},
        {"the partner hurt", -1, 3, true, 3},
        {"both: the latest blow", 7, 2, true, 2},
        {"past the shake", HurtShake::kSteps, -1, false, 0},
        {"long past", 40, -1, false, 0},
    };
    for (const Case& c : cases) {
        TestHero a, b, reference;
        a.hurtTimer = hurtAfter(c.first);
        b.hurtTimer = hurtAfter(c.second);
        reference.hurtTimer = hurtAfter(c.sameAsFirst);
        TestHero unhurt;
        const Vector2D shake = HurtShake::offset(a, b);
        const Vector2D expected = HurtShake::offset(reference, unhurt);
        EXPECT_EQ(shake.x != 0 || shake.y != 0, c.shaken) << c.what;
        if (c.shaken) {
            EXPECT_EQ(shake.x, expected.x) << c.what;
            EXPECT_EQ(shake.y, expected.y) << c.what;
        }
        // Two screen pixels to an art pixel, never more than two art pixels away.
        EXPECT_EQ(static_cast<int>(shake.x) % 2, 0) << c.what;
        EXPECT_EQ(static_cast<int>(shake.y) % 2, 0) << c.what;
        EXPECT_LE(std::abs(static_cast<int>(shake.x)), 4) << c.what;
        EXPECT_LE(std::abs(static_cast<int>(shake.y)), 4) << c.what;
    }
}

// A square of one colour drawn where the world puts it.
class Spot : public Dummy {
public:
    explicit Spot(ALLEGRO_COLOR c) { colour = c; }
    void render(const Camera& camera) override {
        const Vector2D s = camera.toScreen(position);
        al_draw_filled_rectangle(s.x - 5, s.y - 5, s.x + 5, s.y + 5, colour);
    }
};

class MatchDrawing : public PlayTest {
protected:
    // Both heroes on one spot, so the view is centred on it: screen (640, 360).
    void SetUp() override {
        PlayTest::SetUp();
        smallGame(new TestHero(), new TestHero("Mage"));
        match().players[1]->position = match().players[0]->position;
        MatchView::centre(match(), camera);
    }
    std::uint64_t digest() const { return match().hash(); }
    Camera camera;
    MatchView view;
};

// The shake moves the drawn world only: the camera, and the game, stay where they were.
TEST_F(MatchDrawing, AHerosBlowShakesTheDrawnWorldAndNothingElse) {
    Spot* spot = new Spot(al_map_rgb(0, 250, 0));
    spot->position = match().players[0]->position;
    match().entities.push_back(spot);
    match().players[0]->hurtTimer = 1.0;
    const Vector2D shake = HurtShake::offset(*match().players[0], *match().players[1]);
    ASSERT_NE(shake.x, 0);
    const std::uint64_t before = digest();
    const Vector2D cameraBefore = camera.position;
    Canvas canvas;
    view.draw(match(), camera, false);
    // The world moves against the view: a spot at the centre shows shifted back.
    EXPECT_EQ(canvas.at(640 - shake.x - 4, 360 - shake.y), (Rgba{0, 250, 0, 255}));
    EXPECT_EQ(canvas.at(640 - shake.x + 4, 360 - shake.y), (Rgba{0, 250, 0, 255}));
    // And not where it stands unshaken.
    EXPECT_FALSE(canvas.at(640 + (shake.x > 0 ? 4 : -4), 360) == (Rgba{0, 250, 0, 255}));
    EXPECT_EQ(digest(), before);
    EXPECT_EQ(camera.position.x, cameraBefore.x);
    EXPECT_EQ(camera.position.y, cameraBefore.y);
}

// An effect on a hero's spot lies under the hero: a burst never hides it.
TEST_F(MatchDrawing, EffectsLieUnderTheHeroes) {
    ALLEGRO_BITMAP* plain = Particle::particles;
    ALLEGRO_BITMAP* turned = Particle::particlesTurned;
    Particle::particles = Canvas::solid(32, 32 * 17, al_map_rgb(250, 250, 250));
    Particle::particlesTurned = Canvas::solid(32, 32 * 17, al_map_rgb(250, 250, 250));
    Spot* hero = new Spot(al_map_rgb(250, 0, 0));
    hero->position = match().players[0]->position;
    match().entities.push_back(hero);
    auto* effect = new ParticleSystem(new Particle(match().map.random, 3, 32, 32, 0.0, 1.0, 1.0, 1.0), RISE,
                                      match().players[0]->position, 0.0, 0.0, 1.0);
    effect->update(1.0 / 60, match().map.random);
    match().particleSystems.push_back(effect);
    Canvas canvas;
    view.draw(match(), camera, false);
    EXPECT_EQ(canvas.at(640, 360), (Rgba{250, 0, 0, 255}));
    // The effect itself shows around it (launched within 20 pixels of the spot, 64 wide).
    bool effectShows = false;
    for (int x = 600; x < 680; x += 2)
        if (x < 634 || x > 646) effectShows = effectShows || canvas.at(x, 360) == (Rgba{250, 250, 250, 255});
    EXPECT_TRUE(effectShows);
    al_destroy_bitmap(Particle::particles);
    al_destroy_bitmap(Particle::particlesTurned);
    Particle::particles = plain;
    Particle::particlesTurned = turned;
}

}  // namespace
