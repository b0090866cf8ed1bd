#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "PlayDoubles.h"

namespace {

using namespace play_test;

class GameInput : public PlayTest {};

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
    for (const ItemKey& k : keys) {
        SCOPED_TRACE("key " + std::to_string(k.keycode));
        Game::GameScreen screen(*k.layout);
        screen.map = new Map();
        screen.players[0] = new TestHero("Rogue", 2);
        screen.players[1] = new TestHero("Warrior");
        screen.entities = {screen.players[0], screen.players[1]};
        int destroyed = 0;
        TestItem* uses[2] = {new TestItem(Item::kPotionLife, true), new TestItem(Item::kPotionHaste, true)};
        for (int h = 0; h < 2; ++h) {
            uses[h]->destroyed = &destroyed;
            screen.players[h]->usedItem = uses[h];
        }

        ALLEGRO_EVENT event = keyEvent(ALLEGRO_EVENT_KEY_DOWN, k.keycode);
        screen.handleEvents(engine, &event);

        EXPECT_EQ(screen.particleSystems.size(), 1u);
        EXPECT_EQ(destroyed, 1);
        EXPECT_EQ(screen.players[k.hero]->usedItem, nullptr);
        EXPECT_EQ(screen.players[1 - k.hero]->usedItem, uses[1 - k.hero]);
        // A release of an item key sends nothing.
        ALLEGRO_EVENT release = keyEvent(ALLEGRO_EVENT_KEY_UP, k.keycode);
        screen.players[k.hero]->usedItem = new TestItem(Item::kPotionSlow, true);
        screen.handleEvents(engine, &release);
        EXPECT_EQ(screen.particleSystems.size(), 1u);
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
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Game::GameScreen screen(KeyLayout::keyboard());
        screen.map = new Map();
        screen.players[0] = new TestHero();
        screen.players[1] = new TestHero("Mage");
        screen.entities = {screen.players[0], screen.players[1]};
        int destroyed = 0;
        if (c.used) {
            TestItem* use = new TestItem(Item::kPotionChange, c.effect);
            use->destroyed = &destroyed;
            screen.players[0]->usedItem = use;
        }
        ALLEGRO_EVENT event = keyEvent(ALLEGRO_EVENT_KEY_DOWN, ALLEGRO_KEY_T);
        screen.handleEvents(engine, &event);
        EXPECT_EQ(screen.particleSystems.size(), c.systems);
        EXPECT_EQ(destroyed, c.used ? 1 : 0);
        EXPECT_EQ(screen.players[0]->usedItem, nullptr);
    }
}

TEST_F(GameInput, OnlyAKeyOrAnotherInputLooksAtTheUse) {
    smallGame(new TestHero(), new TestHero("Mage"));
    TestItem* use = new TestItem(Item::kPotionLife, true);
    game.players[0]->usedItem = use;
    send(ALLEGRO_EVENT_KEY_DOWN, ALLEGRO_KEY_W);
    send(ALLEGRO_EVENT_KEY_UP, ALLEGRO_KEY_W);
    send(ALLEGRO_EVENT_KEY_DOWN, ALLEGRO_KEY_R);
    EXPECT_EQ(game.players[0]->usedItem, use);
    EXPECT_TRUE(game.particleSystems.empty());
}

TEST_F(GameInput, EscapeHeldDoesNothingAndItsReleaseLeavesForTheTitle) {
    for (const KeyLayout* layout : {&KeyLayout::keyboard(), &KeyLayout::cabinet()}) {
        Game::GameScreen screen(*layout);
        engine->addScreen(Game::kGameScreen, &screen);
        engine->currentScreen = Game::kGameScreen;
        title.starts = 0;
        engine->finalScore = -5;
        screen.start(engine);

        ALLEGRO_EVENT press = keyEvent(ALLEGRO_EVENT_KEY_DOWN, ALLEGRO_KEY_ESCAPE);
        screen.handleEvents(engine, &press);
        EXPECT_EQ(engine->currentScreen, Game::kGameScreen);
        EXPECT_EQ(title.starts, 0);

        ALLEGRO_EVENT release = keyEvent(ALLEGRO_EVENT_KEY_UP, ALLEGRO_KEY_ESCAPE);
        screen.handleEvents(engine, &release);
        EXPECT_EQ(engine->currentScreen, Game::kTitleScreen);
        EXPECT_EQ(title.starts, 1);
        EXPECT_EQ(gameOver.starts, 0);
        EXPECT_EQ(engine->finalScore, -5);
    }
    engine->addScreen(Game::kGameScreen, &game);
}

TEST_F(GameInput, NothingIsTakenOnceTheGameHasEnded) {
    smallGame(new TestHero(), new TestHero("Mage"));
    TestItem* use = new TestItem(Item::kPotionLife, true);
    game.players[0]->usedItem = use;
    game.players[1]->health = 0;
    tick();
    ASSERT_TRUE(game.ended);
    const size_t systems = game.particleSystems.size();

    send(ALLEGRO_EVENT_KEY_DOWN, ALLEGRO_KEY_T);
    send(ALLEGRO_EVENT_KEY_UP, ALLEGRO_KEY_ESCAPE);
    EXPECT_EQ(game.players[0]->usedItem, use);
    EXPECT_EQ(game.particleSystems.size(), systems);
    EXPECT_EQ(engine->currentScreen, Game::kGameScreen);
    EXPECT_EQ(title.starts, 0);
}

// An item taken this tick is still in the list until the next walk reaches it;
// using it before then must not leave the list pointing at a destroyed item.
TEST_F(GameInput, AnItemUsedBeforeTheWalkDropsItIsNotLeftInTheList) {
    game.start(engine);
    for (size_t i = 2; i < game.entities.size(); ++i) delete game.entities[i];
    game.entities.resize(2);
    for (Player* hero : game.players) hero->health = hero->maxHealth = 1000;
    TestItem* carried = new TestItem(Item::kPotionLife);
    carried->pickedUp = true;
    game.players[0]->slotKind[0] = Item::kPotionLife;
    game.players[0]->slotItem[0] = carried;
    game.entities.push_back(carried);

    send(ALLEGRO_EVENT_KEY_DOWN, ALLEGRO_KEY_T);
    tick();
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
        engine->addScreen(Game::kGameScreen, &screen);
        engine->currentScreen = Game::kGameScreen;
        screen.start(engine);
        for (Player* hero : screen.players) hero->health = hero->maxHealth = 100000;
        std::srand(42);
        for (int i = 0; i < 4000 && engine->currentScreen == Game::kGameScreen; ++i) {
            const int type = std::rand() % 2 ? ALLEGRO_EVENT_KEY_DOWN : ALLEGRO_EVENT_KEY_UP;
            ALLEGRO_EVENT event = keyEvent(type, keys[std::rand() % keyCount]);
            screen.handleEvents(engine, &event);
            if (i % 8 == 0) screen.update(engine, Game::Engine::kStep);
            for (const Player* hero : screen.players) {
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
    send(ALLEGRO_EVENT_KEY_DOWN, ALLEGRO_KEY_W);
    send(ALLEGRO_EVENT_KEY_DOWN, ALLEGRO_KEY_D);
    send(ALLEGRO_EVENT_KEY_DOWN, ALLEGRO_KEY_DOWN);
    send(ALLEGRO_EVENT_KEY_DOWN, ALLEGRO_KEY_LEFT);
    ALLEGRO_EVENT focusLost = {};
    focusLost.type = ALLEGRO_EVENT_DISPLAY_SWITCH_OUT;
    engine->dispatch(&focusLost);
    for (const Player* hero : game.players) {
        EXPECT_EQ(hero->direction.x, 0.0);
        EXPECT_EQ(hero->direction.y, 0.0);
    }
    const Vector2D stood = game.players[0]->position;
    tick();
    EXPECT_EQ(game.players[0]->position.x, stood.x);
    EXPECT_EQ(game.players[0]->position.y, stood.y);

    for (int key : {ALLEGRO_KEY_W, ALLEGRO_KEY_D, ALLEGRO_KEY_DOWN, ALLEGRO_KEY_LEFT}) send(ALLEGRO_EVENT_KEY_UP, key);
    EXPECT_EQ(game.players[0]->direction.y, 0.0) << "a late release";
    send(ALLEGRO_EVENT_KEY_DOWN, ALLEGRO_KEY_W);
    EXPECT_EQ(game.players[0]->direction.y, -1.0) << "pressed again";
}

}  // namespace
