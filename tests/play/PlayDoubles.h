#pragma once

#include <allegro5/allegro.h>
#include <allegro5/allegro_primitives.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Screen.h"
#include "engine/ScreenId.h"
#include "engine/Sound.h"
#include "heroes/Player.h"
#include "items/Item.h"
#include "match/Match.h"
#include "particles/Particle.h"
#include "particles/ParticleSystem.h"
#include "play/GameScreen.h"
#include "session/GameResult.h"
#include "session/LocalSeat.h"
#include "session/LocalSession.h"
#include "session/Session.h"
#include "support/RecordingScreen.h"
#include "world/Camera.h"
#include "world/Map.h"
#include "world/Random.h"

namespace play_test {

// A small effect, as a dying thing or a used item would leave.
inline ParticleSystem* smallEffect(const Vector2D& at, Random& random) {
    return new ParticleSystem(new Particle(random, 0, 32, 32, 0.05, 1.0, 0.0, 1.0), BURST, at, 0.0, 0.0, 0.3);
}

// An entity that records its updates, dies on cue, can kill another on its
// update, and counts its destruction.
class Dummy : public Entity {
public:
    std::string name;
    std::vector<std::string>* log = nullptr;
    int updates = 0;
    bool dead = false;
    bool leavesRemains = false;
    Dummy* victim = nullptr;
    int* destroyed = nullptr;
    // Drawn as a filled screen rectangle when set.
    bool drawn = false;
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    ALLEGRO_COLOR colour = al_map_rgb(255, 255, 255);

    explicit Dummy(std::string name = "dummy", int kind = kMonster) : name(std::move(name)) { type = kind; }
    ~Dummy() override {
        if (destroyed) ++*destroyed;
    }
    Entity* clone() const override { return new Dummy(*this); }
    void assign(const Entity& same, const EntityLinks& links) override { assignKind(*this, same, links); }
    void collisionWith(Entity*) override {}
    void update(double, Map*, const EntityList&) override {
        ++updates;
        if (log) log->push_back(name);
        if (victim) victim->dead = true;
    }
    void render(const Camera&) override {
        if (drawn) al_draw_filled_rectangle(x1, y1, x2, y2, colour);
    }
    bool isDead() override { return dead; }
    ParticleSystem* getDeathParticles(Random& random) override {
        return leavesRemains ? smallEffect(position, random) : nullptr;
    }
};

// A hero with a name of our choosing; its attack is a recording Dummy and its
// portrait a magenta square.
class TestHero : public Player {
public:
    std::string heroName;
    std::vector<std::string>* log = nullptr;
    std::vector<std::pair<int, int>> portraits;
    // The attack it made last, wherever it went since.
    const Entity* lastAttack = nullptr;

    explicit TestHero(std::string name = "Warrior", int slots = 1) : heroName(std::move(name)) {
        health = maxHealth = 100;
        shownHealth = 100.0;
        speed = 300;
        slotCount = slots;
        // Made as the class its name says, as a recording and the high scores see it.
        startClass = heroName == "Mage" ? kMage : heroName == "Rogue" ? kRogue : kWarrior;
    }
    Entity* clone() const override { return copySlots(new TestHero(*this)); }
    void assign(const Entity& same, const EntityLinks& links) override {
        assignHero(*this, static_cast<const TestHero&>(same), links);
    }
    void collisionWith(Entity*) override {}
    void render(const Camera&) override {}
    std::string getName() override { return heroName; }
    void prepareAttack() override {
        Dummy* attack = new Dummy("attack", kAttack);
        attack->log = log;
        pendingAttack = attack;
        lastAttack = attack;
    }
    void renderScreen(int x, int y) override {
        portraits.emplace_back(x, y);
        al_draw_filled_rectangle(x, y, x + 48, y + 48, al_map_rgb(255, 0, 255));
    }
};

// An item whose use may leave an effect, counting its destruction.
class TestItem : public Item {
public:
    bool useEffect = false;
    int* destroyed = nullptr;

    explicit TestItem(int kind = kPotionLife, bool useEffect = false) : Item(kind), useEffect(useEffect) {}
    ~TestItem() override {
        if (destroyed) ++*destroyed;
    }
    Item* clone() const override { return new TestItem(*this); }
    void assign(const Entity& same, const EntityLinks& links) override { assignKind(*this, same, links); }
    void render(const Camera&) override {}
    void action(Map*, const EntityList&, Player**, Player*) override {}
    ParticleSystem* getUseParticles(Random& random) override {
        return useEffect ? smallEffect(position, random) : nullptr;
    }
};

// The match a session plays, for a test to arrange or meddle with behind its back.
inline Match& arranged(const Session& session) { return const_cast<Match&>(*session.match()); }

// A hand-built game in the session: a new game begun, then its maze emptied of all but
// the two heroes given, alone in the list, where they stand. Its screen plays its
// sounds only once started itself.
inline void handBuilt(Session& session, Player* hero1, Player* hero2) {
    session.begin(0.0);
    Match& match = arranged(session);
    // The heroes of the new game are in the list too.
    for (Entity* entity : match.entities) delete entity;
    match.players[0] = hero1;
    match.players[1] = hero2;
    match.entities = {hero1, hero2};
}

inline ALLEGRO_EVENT keyEvent(int type, int keycode) {
    ALLEGRO_EVENT event = {};
    event.type = type;
    event.keyboard.type = type;
    event.keyboard.keycode = keycode;
    return event;
}

// An engine with the game screen current, showing a local game of two players at
// this machine, and stand-ins under the other ids.
class PlayTest : public testing::Test {
protected:
    void SetUp() override {
        game.session = &session;
        engine = new Game::Engine();
        engine->addScreen(Game::kTitleScreen, &title);
        engine->addScreen(Game::kInfoScreen, &info);
        engine->addScreen(Game::kGameScreen, &game);
        engine->addScreen(Game::kGameOverScreen, &gameOver);
        engine->currentScreen = Game::kGameScreen;
        game.handResult = [this](const GameResult& result) {
            handed = result;
            ++hands;
        };
    }
    void TearDown() override {
        Sound::stopAll();
        if (engine->eventQueue) al_destroy_event_queue(engine->eventQueue);
        delete engine;
    }

    // A hand-built game: the two heroes on open floor, alone in the list.
    void smallGame(Player* hero1, Player* hero2) {
        handBuilt(session, hero1, hero2);
        match().map.positionInside(hero1);
        match().map.positionInside(hero2);
    }
    Match& match() const { return arranged(session); }
    void send(int type, int keycode) {
        ALLEGRO_EVENT event = keyEvent(type, keycode);
        game.handleEvents(engine, &event);
    }
    void tick() { game.update(engine, Game::Engine::kStep); }
    bool listed(const Entity* entity) const {
        for (const Entity* e : match().entities)
            if (e == entity) return true;
        return false;
    }

    Game::Engine* engine = nullptr;
    RecordingScreen title, info, gameOver;
    LocalSeat hero1Seat{0}, hero2Seat{1};
    // Each new game from the next seed: a test sees the same games on every run.
    unsigned nextSeed = 1;
    LocalSession session{hero1Seat, hero2Seat, [this] { return nextSeed++; }};
    Game::GameScreen game{KeyLayout::keyboard()};
    // What the game screen handed on at the end of its games, and how often.
    GameResult handed;
    int hands = 0;
};

}  // namespace play_test
