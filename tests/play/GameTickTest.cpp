/*
 * Runs the game screen one fixed step at a time and checks what a tick does to the match: the
 * clock, deaths, joining attacks, removals, effects and the camera. A match ends when its clock
 * reaches zero or a hero dies. It then stands still for a while before the result is handed over
 * once and the game-over screen starts, which the tests follow through `hands`, `handed` and
 * `gameOver`. Some tests play a started game, while others put chosen heroes and entities into the
 * match first, so that a single tick has a known outcome. Starting a game releases the previous
 * match, so pointers into it must not be used after that.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlayDoubles.h"
#include "heroes/Mage.h"
#include "heroes/Rogue.h"
#include "heroes/Warrior.h"
#include "support/Canvas.h"

namespace {

using namespace play_test;

const char* const kClockSound = "resources/sound/clock.wav";
const char* const kDeathSound = "resources/sound/death.wav";
const char* const kTimeUpSound = "resources/sound/timeup.wav";

// Anything that is neither a Warrior nor a Mage counts as a Rogue, so this suits only the heroes
// of a started game and cannot reveal an unexpected type.
int classOf(const Player* hero) {
    if (dynamic_cast<const Warrior*>(hero)) return Player::kWarrior;
    if (dynamic_cast<const Mage*>(hero)) return Player::kMage;
    return Player::kRogue;
}

class GameTick : public PlayTest {};

TEST_F(GameTick, AFullGameEndsAfterNinetySecondsStandsAsTimeUpThenHandsOver) {
    SoundLog sounds;
    game.start(engine);
    Match& match = this->match();
    // Only the heroes remain, and they cannot die: this game runs out of time.
    for (size_t i = 2; i < match.entities.size(); ++i) delete match.entities[i];
    // The pointers from index 2 on were just deleted, so they must leave the list before the first
    // tick walks it. The heroes at 0 and 1 stay.
    match.entities.resize(2);
    for (Player* hero : match.players) hero->health = hero->maxHealth = 1000000;
    // The handed points are the gold of both heroes together: 7 + 5 gives the 12 expected below.
    match.players[0]->gold = 7;
    match.players[1]->gold = 5;

    int ticks = 0;
    // The cap of 6000 lies well above the expected 5400 ticks, so a clock that never runs out
    // fails the test and does not hang it.
    while (!match.ended && ticks < 6000) {
        tick();
        ++ticks;
    }
    // Ninety seconds of sixtieth steps make 5400 ticks. Subtracting the step again and again as a
    // double can leave a tiny remainder, which costs one tick more.
    EXPECT_TRUE(ticks == 5400 || ticks == 5401) << ticks;
    EXPECT_EQ(match.timeLeft, 0.0);
    EXPECT_EQ(hands, 0) << "the result waits for the game-over screen";
    EXPECT_EQ(gameOver.starts, 0);
    EXPECT_TRUE(match.particleSystems.empty());

    // One tick later "TIME UP" stands over the game, held as it ended, with its sting
    // played after every sound of the game stopped.
    tick();
    EXPECT_EQ(hands, 0);
    EXPECT_EQ(sounds.count(kTimeUpSound), 1);
    EXPECT_EQ(sounds.played().back(), kTimeUpSound);
    // Taken once the game has ended; the same hash after the wait shows that no tick in between
    // changed the match.
    const std::uint64_t ended = match.hash();
    // The cast drops any fraction, so the exact tick of the handover can differ by one. The test
    // therefore checks one tick short of this count, then runs two more before expecting the
    // result.
    const int holding = static_cast<int>(Game::GameScreen::kTimeUpSeconds / Game::Engine::kStep);
    for (int i = 0; i < holding - 1; ++i) tick();
    EXPECT_EQ(hands, 0) << "still standing";
    EXPECT_EQ(match.hash(), ended);
    tick();
    tick();
    EXPECT_EQ(hands, 1);
    EXPECT_EQ(handed.points, 12);
    EXPECT_EQ(handed.classes[0], classOf(match.players[0]));
    EXPECT_EQ(handed.classes[1], classOf(match.players[1]));
    EXPECT_FALSE(handed.replayed);
    EXPECT_EQ(gameOver.starts, 1);
    EXPECT_EQ(engine->currentScreen, Game::kGameOverScreen);
    EXPECT_EQ(sounds.count(kClockSound), 6);
    EXPECT_EQ(sounds.count(kDeathSound), 0);
    EXPECT_EQ(sounds.count(kTimeUpSound), 1) << "not again as the screen lets go";
}

TEST_F(GameTick, TheClockTicksAsEachOfTheLastSixSecondsBegins) {
    SoundLog sounds;
    // Started, so that the screen plays what each step makes.
    game.start(engine);
    smallGame(new TestHero(), new TestHero("Mage"));
    // The extra half step keeps the clock away from whole seconds, where rounding could decide the
    // result. The first tick leaves half a step above 6 and is silent; the second leaves half a
    // step below 6, which sounds and stores 5.
    match().timeLeft = 6.0 + Game::Engine::kStep * 1.5;
    tick();
    EXPECT_EQ(sounds.count(kClockSound), 0);
    tick();
    EXPECT_EQ(sounds.count(kClockSound), 1);
    EXPECT_EQ(match().lastClockSecond, 5);
    // After these 59 ticks the clock is still half a step above 5, so nothing sounds. The sixtieth
    // tick takes it below 5 and the stored second becomes 4.
    for (int i = 0; i < 59; ++i) tick();
    EXPECT_EQ(sounds.count(kClockSound), 1);
    tick();
    EXPECT_EQ(sounds.count(kClockSound), 2);
    EXPECT_EQ(match().lastClockSecond, 4);
}

TEST_F(GameTick, TheClockStopsAtZero) {
    smallGame(new TestHero(), new TestHero("Mage"));
    // Less than one step is left, so a plain subtraction would go negative; the clock has to stop
    // at exactly zero.
    match().timeLeft = 0.001;
    tick();
    EXPECT_EQ(match().timeLeft, 0.0);
    EXPECT_TRUE(match().ended);
    // Running out of time leaves this timer at zero, whereas a hero's death sets it to 2.0.
    EXPECT_EQ(match().endTimer, 0.0);
}

// One way for heroes to die within a single tick. When both die there is still one effect and one
// death sound, and the effect belongs to hero 1.
struct DeathCase {
    const char* name;
    bool hero1Dies;
    bool hero2Dies;
    int effectAt;  // index of the hero the death effect appears on
};

TEST_F(GameTick, AHeroDyingFreezesTheWorldAndHandsOverTwoSecondsLater) {
    const DeathCase cases[] = {
        {"hero 1", true, false, 0},
        {"hero 2", false, true, 1},
        {"both in one tick", true, true, 0},
    };
    for (const DeathCase& c : cases) {
        SCOPED_TRACE(c.name);
        Game::GameScreen screen(KeyLayout::keyboard());
        screen.session = &session;
        // Each case registers its own screen under the game's id, in place of the fixture's, so no
        // state carries over from the case before.
        engine->addScreen(Game::kGameScreen, &screen);
        engine->currentScreen = Game::kGameScreen;
        gameOver.starts = 0;
        hands = 0;
        // Borrowing the fixture's handler keeps `hands` and `handed` recording although another
        // screen is playing.
        screen.handResult = game.handResult;
        SoundLog sounds;

        TestHero* hero1 = new TestHero("Rogue", 2);
        TestHero* hero2 = new TestHero("Mage");
        screen.start(engine);
        handBuilt(session, hero1, hero2);
        Match& match = this->match();
        hero1->position = Vector2D(1000.0, 1100.0);
        hero2->position = Vector2D(1300.0, 1500.0);
        hero1->gold = 3;
        hero2->gold = 4;
        Dummy* watcher = new Dummy("watcher");
        watcher->position = Vector2D(3000.0, 3000.0);
        match.entities = {hero1, hero2, watcher};
        match.timeLeft = 40.0;
        match.lastClockSecond = 60;

        // One ordinary tick comes first, to show that the watcher is updated while both heroes
        // live. Its count must then stay at 1 through the death tick and the whole standstill.
        screen.update(engine, Game::Engine::kStep);
        ASSERT_EQ(watcher->updates, 1);
        if (c.hero1Dies) hero1->health = 0;
        if (c.hero2Dies) hero2->health = 0;

        screen.update(engine, Game::Engine::kStep);
        EXPECT_TRUE(match.ended);
        // Still the full two seconds: the tick that notices the death does not yet count down.
        EXPECT_EQ(match.endTimer, 2.0);
        EXPECT_EQ(hands, 0) << "the result waits for the game-over screen";
        EXPECT_EQ(sounds.count(kDeathSound), 1);
        EXPECT_EQ(sounds.count(kClockSound), 0);
        ASSERT_EQ(match.particleSystems.size(), 1u);
        const ParticleSystem* effect = match.particleSystems[0];
        const Vector2D at = match.players[c.effectAt]->position;
        EXPECT_EQ(effect->type, BURST);
        EXPECT_EQ(effect->origin.x, at.x);
        EXPECT_EQ(effect->origin.y, at.y);
        EXPECT_EQ(effect->followed, nullptr);
        EXPECT_EQ(effect->speed, 100.0);
        EXPECT_EQ(effect->acceleration, 0.0);
        EXPECT_EQ(effect->duration, 0.3);
        EXPECT_EQ(effect->prototype->cell, 3);
        EXPECT_EQ(effect->prototype->emitInterval, 0.05);
        EXPECT_EQ(effect->prototype->startAlpha, 1.0);
        EXPECT_EQ(effect->prototype->endAlpha, 0.0);
        EXPECT_EQ(effect->prototype->lifetime, 1.0);
        // The dead leave the list but stay readable through the pair of heroes.
        EXPECT_EQ(match.entities.size(), 3u - c.hero1Dies - c.hero2Dies);
        EXPECT_EQ(match.players[0], hero1);
        EXPECT_EQ(match.players[1], hero2);

        // Two seconds of standstill: the 121st tick after the death is the first
        // whose countdown goes below zero.
        for (int i = 0; i < 120; ++i) screen.update(engine, Game::Engine::kStep);
        EXPECT_EQ(gameOver.starts, 0);
        EXPECT_EQ(watcher->updates, 1);
        // The clock ran in the ordinary tick and in the death tick, then stopped. The step is
        // subtracted twice, as the game does it, because the comparison is exact and subtracting a
        // doubled step might round differently.
        EXPECT_EQ(match.timeLeft, 40.0 - Game::Engine::kStep - Game::Engine::kStep);
        EXPECT_EQ(hands, 0);
        screen.update(engine, Game::Engine::kStep);
        EXPECT_EQ(gameOver.starts, 1);
        EXPECT_EQ(engine->currentScreen, Game::kGameOverScreen);
        EXPECT_EQ(sounds.count(kDeathSound), 1);
        EXPECT_EQ(sounds.count(kTimeUpSound), 0) << "time was not up";
        EXPECT_EQ(watcher->updates, 1);
        EXPECT_EQ(hands, 1);
        EXPECT_EQ(handed.points, 7);
        EXPECT_EQ(handed.classes[0], Player::kRogue);
        EXPECT_EQ(handed.classes[1], Player::kMage);
    }
    // The case screens are gone once the loop ends, so the fixture's own screen goes back under
    // this id and the engine keeps no pointer to a destroyed one.
    engine->addScreen(Game::kGameScreen, &game);
}

TEST_F(GameTick, AnAttackJoinsAtTheEndOfTheTickAndMovesFromTheNext) {
    std::vector<std::string> log;
    TestHero* hero1 = new TestHero();
    hero1->log = &log;
    smallGame(hero1, new TestHero("Mage"));
    Dummy* monster = new Dummy("monster");
    monster->log = &log;
    monster->position = Vector2D(3000.0, 3000.0);
    match().entities.push_back(monster);

    hero1->prepareAttack();
    // Kept here because the tick clears the hero's field when the attack moves into the entity
    // list.
    Entity* attack = hero1->pendingAttack;
    tick();
    EXPECT_EQ(hero1->pendingAttack, nullptr);
    ASSERT_EQ(match().entities.back(), attack);
    EXPECT_EQ(log, (std::vector<std::string>{"monster"}));

    tick();
    // Updates follow list order, so the attack, appended last, moves after the monster.
    EXPECT_EQ(log, (std::vector<std::string>{"monster", "monster", "attack"}));
}

// Entities are handled in list order. A victim behind its killer is already dead when its turn
// comes and goes at once; one ahead of it has had its turn and stays until the next tick.
TEST_F(GameTick, AKillIsTakenOutInTheSameTickOnlyWhenTheVictimComesLater) {
    struct Case {
        const char* name;
        bool victimFirst;
        int ticksToRemoval;
    };
    const Case cases[] = {{"victim after killer", false, 1}, {"victim before killer", true, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Game::GameScreen screen(KeyLayout::keyboard());
        screen.session = &session;
        handBuilt(session, new TestHero(), new TestHero("Mage"));
        Match& match = this->match();
        int destroyed = 0;
        Dummy* killer = new Dummy("killer");
        Dummy* victim = new Dummy("victim");
        victim->leavesRemains = true;
        victim->destroyed = &destroyed;
        killer->victim = victim;
        if (c.victimFirst) match.entities.insert(match.entities.end(), {victim, killer});
        else match.entities.insert(match.entities.end(), {killer, victim});
        match.timeLeft = 90.0;

        screen.update(engine, Game::Engine::kStep);
        EXPECT_EQ(destroyed, c.ticksToRemoval == 1 ? 1 : 0);
        EXPECT_EQ(match.particleSystems.size(), c.ticksToRemoval == 1 ? 1u : 0u);
        if (c.ticksToRemoval == 2) {
            // The victim is deleted early in the next update, before the killer's turn, so the
            // killer must let go of it first or it would reach a freed object.
            killer->victim = nullptr;
            screen.update(engine, Game::Engine::kStep);
            EXPECT_EQ(destroyed, 1);
            EXPECT_EQ(match.particleSystems.size(), 1u);
        }
        EXPECT_EQ(match.entities.size(), 3u);
        EXPECT_EQ(match.entities.back(), killer);
    }
}

// What the screen still holds after dropping a dead entity from the list.
TEST_F(GameTick, ADroppedEntityIsDeletedUnlessAHeroOrASlotStillHoldsIt) {
    int destroyed = 0;
    TestHero* hero1 = new TestHero("Rogue", 2);
    TestHero* hero2 = new TestHero("Mage");
    smallGame(hero1, hero2);
    hero1->health = hero1->maxHealth = 1000;

    Dummy* monster = new Dummy("monster");
    monster->destroyed = &destroyed;
    monster->dead = true;
    TestItem* takenGold = new TestItem(Item::kGold);
    takenGold->destroyed = &destroyed;
    takenGold->pickedUp = true;
    TestItem* carried = new TestItem(Item::kBoots);
    carried->destroyed = &destroyed;
    carried->pickedUp = true;
    hero1->slotKind[0] = Item::kBoots;
    // The same item is now both in the entity list and in the slot. Leaving the list must not
    // delete it, or the slot would point at freed memory.
    hero1->slotItem[0] = carried;
    match().entities.insert(match().entities.end(), {monster, takenGold, carried});

    tick();
    EXPECT_EQ(destroyed, 2);  // the monster and the gold
    EXPECT_EQ(match().entities.size(), 2u);
    EXPECT_EQ(hero1->slotItem[0], carried);
    EXPECT_TRUE(carried->pickedUp);

    // A dead hero leaves the list and is still read for the view and the HUD.
    hero2->health = 0;
    tick();
    tick();
    EXPECT_EQ(match().entities.size(), 1u);
    EXPECT_EQ(match().players[1], hero2);
    EXPECT_EQ(hero2->getName(), "Mage");

    // Released with the game: the hero takes the item in its slot along.
    game.start(engine);
    // The count rises from 2 to 3, so the carried item is destroyed once, along with its hero.
    EXPECT_EQ(destroyed, 3);
}

TEST_F(GameTick, TheViewFollowsTheMidpointOfTheHeroes) {
    TestHero* hero1 = new TestHero();
    TestHero* hero2 = new TestHero("Mage");
    smallGame(hero1, hero2);
    hero1->position = Vector2D(1000.0, 2000.0);
    hero2->position = Vector2D(1301.0, 2500.5);
    tick();
    // The midpoint keeps its fractions: (1000 + 1301) / 2 = 1150.5 and (2000 + 2500.5) / 2 =
    // 2250.25.
    EXPECT_EQ(game.camera.position.x, 1150.5);
    EXPECT_EQ(game.camera.position.y, 2250.25);

    // Still after a death, with hero 2 gone from the list.
    hero2->health = 0;
    tick();
    // Moving the dead hero by hand while the world stands still shows that the camera is worked
    // out anew from both heroes each tick: (1000 + 1501) / 2 = 1250.5.
    hero2->position = Vector2D(1501.0, 2000.0);
    tick();
    EXPECT_TRUE(match().ended);
    EXPECT_EQ(game.camera.position.x, 1250.5);
    EXPECT_EQ(game.camera.position.y, 2000.0);
}

TEST_F(GameTick, FinishedEffectsAreDroppedAndRunningOnesAdvance) {
    smallGame(new TestHero(), new TestHero("Mage"));
    Random& random = match().map.random;
    ParticleSystem* finished = smallEffect(Vector2D(0, 0), random);
    // An effect whose elapsed time equals its duration already counts as finished.
    finished->elapsed = finished->duration;
    ParticleSystem* running = smallEffect(Vector2D(0, 0), random);
    match().particleSystems = {finished, running};
    tick();
    ASSERT_EQ(match().particleSystems.size(), 1u);
    EXPECT_EQ(match().particleSystems[0], running);
    EXPECT_GT(running->elapsed, 0.0);
}

// A cabinet plays game after game: each one is released when the next starts.
TEST_F(GameTick, GameAfterGameLeavesNothingBehind) {
    // A fixed seed repeats the same run of key presses each time, so a failure can be reproduced.
    std::srand(7);
    const int keys[] = {ALLEGRO_KEY_W, ALLEGRO_KEY_A, ALLEGRO_KEY_S, ALLEGRO_KEY_D, ALLEGRO_KEY_R,
                        ALLEGRO_KEY_T, ALLEGRO_KEY_Y, ALLEGRO_KEY_UP, ALLEGRO_KEY_LEFT, ALLEGRO_KEY_I,
                        ALLEGRO_KEY_O, ALLEGRO_KEY_P};
    for (int round = 0; round < 4; ++round) {
        engine->jumpScreen(Game::kGameScreen);
        for (Player* hero : match().players) hero->health = hero->maxHealth = 500;
        int ticks = 0;
        while (engine->currentScreen == Game::kGameScreen && ticks < 3000) {
            const int key = keys[std::rand() % 12];
            send(std::rand() % 2 ? ALLEGRO_EVENT_KEY_DOWN : ALLEGRO_EVENT_KEY_UP, key);
            tick();
            ++ticks;
            // Forces an end if the random play has not brought one: heroes 1, 2, 1 and 2 fall at
            // ticks 300, 400, 500 and 600, far enough below the cap of 3000 for the two-second
            // standstill to pass.
            if (ticks == 300 + 100 * round) match().players[round % 2]->health = 0;
        }
        if (round == 3) {
            // The last game is left half-way, for the title.
            game.start(engine);
            send(ALLEGRO_EVENT_KEY_UP, ALLEGRO_KEY_ESCAPE);
            EXPECT_EQ(engine->currentScreen, Game::kTitleScreen);
        } else {
            EXPECT_EQ(engine->currentScreen, Game::kGameOverScreen);
        }
    }
}

}  // namespace
