// Pads steering the heroes through the engine's own event path. These machines
// have no input devices: the pads are a stand-in list and their events are made here.
#include <gtest/gtest.h>

#include "PlayDoubles.h"
#include "support/FakePads.h"

namespace {

using namespace play_test;

class PadPlay : public PlayTest {
protected:
    void SetUp() override {
        PlayTest::SetUp();
        pads.plug(pads.handle(0));
        pads.plug(pads.handle(1));
        engine->controls.pads.setSource(pads);
        heroes[0] = new TestHero("Warrior");
        heroes[1] = new TestHero("Rogue", 2);
        smallGame(heroes[0], heroes[1]);
    }
    void pad(const ALLEGRO_EVENT& event) {
        ALLEGRO_EVENT copy = event;
        engine->dispatch(copy);
    }
    Vector2D direction(int hero) const { return match().players[hero]->direction; }

    TestHero* heroes[2] = {nullptr, nullptr};
    FakePads pads;
    const PadProfile profile;
};

// What a pad or a key gives reaches the hero at the next update.
TEST_F(PadPlay, EachPadSteersItsOwnHeroBesideTheKeyboard) {
    pad(FakePads::axis(pads.handle(1), 0, 0, -1.0f));
    pad(FakePads::axis(pads.handle(1), 0, 1, 1.0f));
    tick();
    EXPECT_EQ(direction(1).x, -1);
    EXPECT_EQ(direction(1).y, 1);
    // Hero 1 on the keyboard meanwhile.
    send(ALLEGRO_EVENT_KEY_DOWN, ALLEGRO_KEY_D);
    tick();
    EXPECT_EQ(direction(0).x, 1);
    EXPECT_EQ(direction(0).y, 0);

    pad(FakePads::axis(pads.handle(1), 0, 0, 0.0f));
    pad(FakePads::axis(pads.handle(1), 0, 1, 0.1f));
    tick();
    EXPECT_EQ(direction(1).x, 0);
    EXPECT_EQ(direction(1).y, 0);
}

TEST_F(PadPlay, AttackAndItemButtonsReachTheHero) {
    pad(FakePads::button(pads.handle(0), profile.attack, true));
    tick();
    // The attack joined the game at the end of the update.
    ASSERT_NE(heroes[0]->lastAttack, nullptr);
    EXPECT_TRUE(listed(heroes[0]->lastAttack));
    EXPECT_EQ(heroes[1]->lastAttack, nullptr);

    int destroyed = 0;
    TestItem* use = new TestItem(Item::kPotionLife, true);
    use->destroyed = &destroyed;
    match().players[1]->usedItem = use;
    pad(FakePads::button(pads.handle(1), profile.item2, true));
    tick();
    EXPECT_EQ(match().particleSystems.size(), 1u);
    EXPECT_EQ(destroyed, 1);
}

TEST_F(PadPlay, APulledOutPadLeavesItsHeroStanding) {
    pad(FakePads::axis(pads.handle(0), 0, 0, 1.0f));
    pad(FakePads::axis(pads.handle(0), FakePads::kHatStick, 1, -1.0f));
    tick();
    EXPECT_EQ(direction(0).x, 1);
    EXPECT_EQ(direction(0).y, -1);
    pads.pull(pads.handle(0));
    pad(FakePads::configuration());
    const Vector2D before = match().players[0]->position;
    tick();
    EXPECT_EQ(direction(0).x, 0);
    EXPECT_EQ(direction(0).y, 0);
    EXPECT_EQ(match().players[0]->position.x, before.x);
    EXPECT_EQ(match().players[0]->position.y, before.y);
}

TEST_F(PadPlay, BackLeavesTheGameForTheTitle) {
    pad(FakePads::button(pads.handle(1), profile.select, false));
    EXPECT_EQ(engine->currentScreen, Game::kTitleScreen);
    EXPECT_EQ(session.state(), Session::State::kLeft);
}

}  // namespace
