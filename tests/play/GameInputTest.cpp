/*
 * Drives a game screen with synthetic keyboard and window events and checks what reaches the
 * heroes and the engine. Some tests build a screen of their own to choose its key layout and call
 * it directly; the others go through the fixture with send and tick. Hero input takes effect only
 * at an update, so the tests run one between an event and the checks on a hero, while leaving by
 * Escape shows without one. The session and its match are shared with the fixture, so a test that
 * loops resets its counters and starts a new game for each case.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "PlayDoubles.h"

namespace {

using namespace play_test;

class GameInput : public PlayTest {};

// hero is an index into match.players and must be 0 or 1, since the test finds the other hero as 1
// - hero.
struct ItemKey {
    const KeyLayout* layout;
    int keycode;
    int hero;
};

// Each item key takes the use of its own hero, and only that one.
TEST_F(GameInput, AnItemUseOfEitherHeroAddsItsEffect) {
    const ItemKey keys[] = {
        {&KeyLayout::keyboard(), ALLEGRO_KEY_T, 0}, {&KeyLayout::keyboard(), ALLEGRO_KEY_Y, 0},
        {&KeyLayout::keyboard(), ALLEGRO_KEY_O, 1}, {&KeyLayout::keyboard(), ALLEGRO_KEY_P, 1},
        {&KeyLayout::cabinet(), ALLEGRO_KEY_S, 0},  {&KeyLayout::cabinet(), ALLEGRO_KEY_D, 0},
        {&KeyLayout::cabinet(), ALLEGRO_KEY_X, 1},  {&KeyLayout::cabinet(), ALLEGRO_KEY_C, 1},
    };
    // Outlives each case's game, which goes when the next one starts.
    int destroyed = 0;
    for (const ItemKey& k : keys) {
        SCOPED_TRACE("key " + std::to_string(k.keycode));
        Game::GameScreen screen(*k.layout);
        screen.session = &session;
        handBuilt(session, new TestHero("Rogue", 2), new TestHero("Warrior"));
        Match& match = this->match();
        // Cleared only after handBuilt: the game it replaces may still hold the last case's unused
        // item, which points at this same counter.
        destroyed = 0;
        // Both heroes get an item with an effect, so a key that reached the wrong hero, or both,
        // would show in the checks below.
        TestItem* uses[2] = {new TestItem(Item::kPotionLife, true), new TestItem(Item::kPotionHaste, true)};
        for (int h = 0; h < 2; ++h) {
            uses[h]->destroyed = &destroyed;
            match.players[h]->usedItem = uses[h];
        }

        // A key pressed reaches its hero at the next update.
        ALLEGRO_EVENT event = keyEvent(ALLEGRO_EVENT_KEY_DOWN, k.keycode);
        screen.handleEvents(engine, &event);
        screen.update(engine, Game::Engine::kStep);

        // One system, not two: the other hero's item has an effect as well and must not have added
        // it.
        EXPECT_EQ(match.particleSystems.size(), 1u);
        EXPECT_EQ(destroyed, 1);
        EXPECT_EQ(match.players[k.hero]->usedItem, nullptr);
        EXPECT_EQ(match.players[1 - k.hero]->usedItem, uses[1 - k.hero]);
        // A release of an item key sends nothing.
        ALLEGRO_EVENT release = keyEvent(ALLEGRO_EVENT_KEY_UP, k.keycode);
        // Fills the slot the press emptied. Without an item there, a release wrongly taken as a
        // second press would have nothing to use and the test could not notice it.
        match.players[k.hero]->usedItem = new TestItem(Item::kPotionSlow, true);
        screen.handleEvents(engine, &release);
        screen.update(engine, Game::Engine::kStep);
        EXPECT_EQ(match.particleSystems.size(), 1u);
    }
}

TEST_F(GameInput, AUseWithoutAnEffectAddsNoneAndTheInstanceIsGone) {
    struct Case {
        const char* name;
        bool used;
        bool effect;
        size_t systems;
    };
    const Case cases[] = {{"use with an effect", true, true, 1}, {"use without one", true, false, 0},
                          {"empty slot", false, false, 0}};
    int destroyed = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Game::GameScreen screen(KeyLayout::keyboard());
        screen.session = &session;
        handBuilt(session, new TestHero(), new TestHero("Mage"));
        destroyed = 0;
        // In the empty-slot case the hero keeps no item at all, so the same key press must pass
        // harmlessly and leave the counter at 0.
        if (c.used) {
            TestItem* use = new TestItem(Item::kPotionChange, c.effect);
            use->destroyed = &destroyed;
            match().players[0]->usedItem = use;
        }
        ALLEGRO_EVENT event = keyEvent(ALLEGRO_EVENT_KEY_DOWN, ALLEGRO_KEY_T);
        screen.handleEvents(engine, &event);
        screen.update(engine, Game::Engine::kStep);
        EXPECT_EQ(match().particleSystems.size(), c.systems);
        EXPECT_EQ(destroyed, c.used ? 1 : 0);
        EXPECT_EQ(match().players[0]->usedItem, nullptr);
    }
}

TEST_F(GameInput, OnlyAKeyOrAnotherInputLooksAtTheUse) {
    smallGame(new TestHero(), new TestHero("Mage"));
    TestItem* use = new TestItem(Item::kPotionLife, true);
    match().players[0]->usedItem = use;
    send(ALLEGRO_EVENT_KEY_DOWN, ALLEGRO_KEY_W);
    send(ALLEGRO_EVENT_KEY_UP, ALLEGRO_KEY_W);
    send(ALLEGRO_EVENT_KEY_DOWN, ALLEGRO_KEY_R);
    tick();
    // The same pointer still in the slot shows that neither the direction key, pressed and
    // released, nor the attack key took the item.
    EXPECT_EQ(match().players[0]->usedItem, use);
    EXPECT_TRUE(match().particleSystems.empty());
}

TEST_F(GameInput, EscapeHeldDoesNothingAndItsReleaseLeavesForTheTitle) {
    for (const KeyLayout* layout : {&KeyLayout::keyboard(), &KeyLayout::cabinet()}) {
        Game::GameScreen screen(*layout);
        screen.session = &session;
        engine->addScreen(Game::kGameScreen, &screen);
        engine->currentScreen = Game::kGameScreen;
        // The title screen outlives the loop and has been started once by the end of the first
        // layout, so its count begins again for the second.
        title.starts = 0;
        hands = 0;
        // Lets this screen hand over results the way the fixture's does; otherwise the check that
        // hands stays 0 could not fail.
        screen.handResult = game.handResult;
        screen.start(engine);

        ALLEGRO_EVENT press = keyEvent(ALLEGRO_EVENT_KEY_DOWN, ALLEGRO_KEY_ESCAPE);
        screen.handleEvents(engine, &press);
        EXPECT_EQ(engine->currentScreen, Game::kGameScreen);
        EXPECT_EQ(title.starts, 0);

        ALLEGRO_EVENT release = keyEvent(ALLEGRO_EVENT_KEY_UP, ALLEGRO_KEY_ESCAPE);
        screen.handleEvents(engine, &release);
        // Checked with no update in between: handling the release is itself what changes the
        // screen.
        EXPECT_EQ(engine->currentScreen, Game::kTitleScreen);
        EXPECT_EQ(title.starts, 1);
        EXPECT_EQ(session.state(), Session::State::kLeft);
        EXPECT_EQ(gameOver.starts, 0);
        EXPECT_EQ(hands, 0) << "a game left hands on no result";
    }
    // The engine still holds the address of the loop's last screen, which is already destroyed, so
    // the fixture's own goes back under that id.
    engine->addScreen(Game::kGameScreen, &game);
}

TEST_F(GameInput, NothingIsTakenOnceTheGameHasEnded) {
    smallGame(new TestHero(), new TestHero("Mage"));
    TestItem* use = new TestItem(Item::kPotionLife, true);
    match().players[0]->usedItem = use;
    match().players[1]->health = 0;
    tick();
    // The rest proves nothing unless the game is over, so the test stops here if it is not.
    ASSERT_TRUE(match().ended);
    // Counted after the end rather than taken as zero, so systems added by the ending itself do
    // not matter.
    const size_t systems = match().particleSystems.size();

    // In a running game this press would use the item and the Escape release would go to the
    // title; both must now be ignored.
    send(ALLEGRO_EVENT_KEY_DOWN, ALLEGRO_KEY_T);
    send(ALLEGRO_EVENT_KEY_UP, ALLEGRO_KEY_ESCAPE);
    tick();
    EXPECT_EQ(match().players[0]->usedItem, use);
    EXPECT_EQ(match().particleSystems.size(), systems);
    EXPECT_EQ(engine->currentScreen, Game::kGameScreen);
    EXPECT_EQ(title.starts, 0);
}

// An item taken this tick is still in the list until the next walk reaches it;
// using it before then must not leave the list pointing at a destroyed item.
TEST_F(GameInput, AnItemUsedBeforeTheWalkDropsItIsNotLeftInTheList) {
    game.start(engine);
    Match& match = this->match();
    // The list holds plain pointers, so resize alone would destroy nothing: the entities from
    // index 2 on are deleted first, then dropped.
    for (size_t i = 2; i < match.entities.size(); ++i) delete match.entities[i];
    match.entities.resize(2);
    for (Player* hero : match.players) hero->health = hero->maxHealth = 1000;
    TestItem* carried = new TestItem(Item::kPotionLife);
    carried->pickedUp = true;
    // Sets up the moment between taking an item and the next walk: slot 0 and the entity list both
    // hold the same pointer, and the item is marked as picked up.
    match.players[0]->slotKind[0] = Item::kPotionLife;
    match.players[0]->slotItem[0] = carried;
    match.entities.push_back(carried);

    send(ALLEGRO_EVENT_KEY_DOWN, ALLEGRO_KEY_T);
    tick();
    // The item may be destroyed by now, so nothing here may read through carried.
    EXPECT_FALSE(listed(carried));
}

// Random presses and releases of every bound key of both layouts: a held
// direction is counted once, so no component of a hero's direction leaves -1..1.
TEST_F(GameInput, AKeyStormNeverPushesADirectionPastOne) {
    const int keys[] = {ALLEGRO_KEY_Q,  ALLEGRO_KEY_W,    ALLEGRO_KEY_E,    ALLEGRO_KEY_R,     ALLEGRO_KEY_A,
                        ALLEGRO_KEY_S,  ALLEGRO_KEY_D,    ALLEGRO_KEY_T,    ALLEGRO_KEY_Y,     ALLEGRO_KEY_U,
                        ALLEGRO_KEY_I,  ALLEGRO_KEY_Z,    ALLEGRO_KEY_X,    ALLEGRO_KEY_C,     ALLEGRO_KEY_O,
                        ALLEGRO_KEY_P,  ALLEGRO_KEY_UP,   ALLEGRO_KEY_DOWN, ALLEGRO_KEY_LEFT,  ALLEGRO_KEY_RIGHT};
    const int keyCount = sizeof keys / sizeof keys[0];
    for (const KeyLayout* layout : {&KeyLayout::keyboard(), &KeyLayout::cabinet()}) {
        Game::GameScreen screen(*layout);
        screen.session = &session;
        engine->addScreen(Game::kGameScreen, &screen);
        engine->currentScreen = Game::kGameScreen;
        screen.start(engine);
        // Enough health to keep the heroes alive through the storm, as a game that ended early
        // would test little.
        for (Player* hero : match().players) hero->health = hero->maxHealth = 100000;
        // Seeded after the start and again for each layout, so both storms begin from the same
        // seed.
        std::srand(42);
        for (int i = 0; i < 4000 && engine->currentScreen == Game::kGameScreen; ++i) {
            // Type and key are drawn separately, so a key may go down twice running or come up
            // without having been down. W down twice must still give y = -1, not -2.
            const int type = std::rand() % 2 ? ALLEGRO_EVENT_KEY_DOWN : ALLEGRO_EVENT_KEY_UP;
            ALLEGRO_EVENT event = keyEvent(type, keys[std::rand() % keyCount]);
            screen.handleEvents(engine, &event);
            // Updates run at i = 0, 8, 16 and so on, 500 in 4000 events, so after the first one
            // each takes in eight events together.
            if (i % 8 == 0) screen.update(engine, Game::Engine::kStep);
            for (const Player* hero : match().players) {
                // Exact comparison is right here: each axis holds a whole -1, 0 or 1, even on a
                // diagonal.
                ASSERT_TRUE(hero->direction.x == -1.0 || hero->direction.x == 0.0 || hero->direction.x == 1.0);
                ASSERT_TRUE(hero->direction.y == -1.0 || hero->direction.y == 0.0 || hero->direction.y == 1.0);
            }
        }
    }
    engine->addScreen(Game::kGameScreen, &game);
}

// Keys let go while another window has the keyboard send their releases there: losing
// focus stops both heroes, the late releases change nothing, and new presses count.
TEST_F(GameInput, LosingFocusStopsBothHeroes) {
    smallGame(new TestHero("Warrior"), new TestHero("Mage"));
    // Each hero gets one vertical and one horizontal key, so both axes of both have something to
    // let go.
    send(ALLEGRO_EVENT_KEY_DOWN, ALLEGRO_KEY_W);
    send(ALLEGRO_EVENT_KEY_DOWN, ALLEGRO_KEY_D);
    send(ALLEGRO_EVENT_KEY_DOWN, ALLEGRO_KEY_DOWN);
    send(ALLEGRO_EVENT_KEY_DOWN, ALLEGRO_KEY_LEFT);
    ALLEGRO_EVENT focusLost = {};
    focusLost.type = ALLEGRO_EVENT_DISPLAY_SWITCH_OUT;
    engine->dispatch(focusLost);
    // The presses and the releases reach the heroes together, at the next update.
    const Vector2D stood = match().players[0]->position;
    tick();
    for (const Player* hero : match().players) {
        EXPECT_EQ(hero->direction.x, 0.0);
        EXPECT_EQ(hero->direction.y, 0.0);
    }
    // The position shows more than the direction does: the hero did not take even one step on the
    // presses that came before the focus was lost.
    EXPECT_EQ(match().players[0]->position.x, stood.x);
    EXPECT_EQ(match().players[0]->position.y, stood.y);

    // These keys already count as released. Taking W's release a second time would push y from 0
    // to 1.
    for (int key : {ALLEGRO_KEY_W, ALLEGRO_KEY_D, ALLEGRO_KEY_DOWN, ALLEGRO_KEY_LEFT}) send(ALLEGRO_EVENT_KEY_UP, key);
    tick();
    EXPECT_EQ(match().players[0]->direction.y, 0.0) << "a late release";
    // Must give the full -1; had the late release been counted, this press would only bring y back
    // to 0.
    send(ALLEGRO_EVENT_KEY_DOWN, ALLEGRO_KEY_W);
    tick();
    EXPECT_EQ(match().players[0]->direction.y, -1.0) << "pressed again";
}

}  // namespace
