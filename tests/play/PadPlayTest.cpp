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
        smallGame(new TestHero("Warrior"), new TestHero("Rogue", 2));
    }
    void pad(const ALLEGRO_EVENT& event) {
        ALLEGRO_EVENT copy = event;
        engine->dispatch(copy);
    }
    Vector2D direction(int hero) const { return game.players[hero]->direction; }

    FakePads pads;
    const PadProfile profile;
};

TEST_F(PadPlay, EachPadSteersItsOwnHeroBesideTheKeyboard) {
    pad(FakePads::axis(pads.handle(1), 0, 0, -1.0f));
    pad(FakePads::axis(pads.handle(1), 0, 1, 1.0f));
    EXPECT_EQ(direction(1).x, -1);
    EXPECT_EQ(direction(1).y, 1);
    // Hero 1 on the keyboard meanwhile.
    send(ALLEGRO_EVENT_KEY_DOWN, ALLEGRO_KEY_D);
    EXPECT_EQ(direction(0).x, 1);
    EXPECT_EQ(direction(0).y, 0);

    pad(FakePads::axis(pads.handle(1), 0, 0, 0.0f));
    pad(FakePads::axis(pads.handle(1), 0, 1, 0.1f));
    EXPECT_EQ(direction(1).x, 0);
    EXPECT_EQ(direction(1).y, 0);
}

TEST_F(PadPlay, AttackAndItemButtonsReachTheHero) {
    pad(FakePads::button(pads.handle(0), profile.attack, true));
    ASSERT_NE(game.players[0]->pendingAttack, nullptr);
    EXPECT_EQ(game.players[1]->pendingAttack, nullptr);
    delete game.players[0]->pendingAttack;
    game.players[0]->pendingAttack = nullptr;

    int destroyed = 0;
    TestItem* use = new TestItem(Item::kPotionLife, true);
    use->destroyed = &destroyed;
    game.players[1]->usedItem = use;
    pad(FakePads::button(pads.handle(1), profile.item2, true));
    EXPECT_EQ(game.particleSystems.size(), 1u);
    EXPECT_EQ(destroyed, 1);
}

TEST_F(PadPlay, APulledOutPadLeavesItsHeroStanding) {
    pad(FakePads::axis(pads.handle(0), 0, 0, 1.0f));
    pad(FakePads::axis(pads.handle(0), FakePads::kHatStick, 1, -1.0f));
    EXPECT_EQ(direction(0).x, 1);
    EXPECT_EQ(direction(0).y, -1);
    pads.pull(pads.handle(0));
    pad(FakePads::configuration());
    EXPECT_EQ(direction(0).x, 0);
    EXPECT_EQ(direction(0).y, 0);
    const Vector2D before = game.players[0]->position;
    tick();
    EXPECT_EQ(game.players[0]->position.x, before.x);
    EXPECT_EQ(game.players[0]->position.y, before.y);
}

TEST_F(PadPlay, BackLeavesTheGameForTheTitle) {
    pad(FakePads::button(pads.handle(1), profile.select, false));
    EXPECT_EQ(engine->currentScreen, Game::kTitleScreen);
}

}  // namespace
