// The match as a value: a copy put back gives the same future, the digest sees every
// field, and keys, pads and a replay are one stream of step inputs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/Engine.h"
#include "engine/ScreenId.h"
#include "heroes/Mage.h"
#include "heroes/Player.h"
#include "heroes/Rogue.h"
#include "heroes/Warrior.h"
#include "input/KeyLayout.h"
#include "items/Item.h"
#include "match/Match.h"
#include "monsters/Monster.h"
#include "particles/Particle.h"
#include "particles/ParticleSystem.h"
#include "play/GameScreen.h"
#include "replay/Replay.h"
#include "replay/ReplayRecorder.h"
#include "session/LocalSeat.h"
#include "session/LocalSession.h"
#include "session/ReplaySession.h"
#include "support/FakePads.h"
#include "support/RecordingScreen.h"

namespace {


// A busy pair of players: now and then a few inputs for either hero.
class Players {
public:
    explicit Players(unsigned seed) : stream(seed) {}
    const StepInputs& next() {
        inputs.clear();
        const int count = stream() % 5 == 0 ? 1 + stream() % 3 : 0;
        for (int i = 0; i < count; ++i)
            inputs.add(static_cast<int>(stream() % 2), kInputEvents[stream() % std::size(kInputEvents)]);
        return inputs;
    }

private:
    std::mt19937 stream;
    StepInputs inputs;
};

// The first pass plays a whole game and notes the digest after each step. The second pass plays it
// again from the same seed, but keeps straying ahead and being put back. If a copy missed any
// state that steers the game, a later digest would differ from the noted one.
TEST(MatchCopy, PutBackGivesTheSameFutureFromAnyStep) {
    for (unsigned seed : {3001u, 3002u, 3003u}) {
        SCOPED_TRACE(seed);
        constexpr int kAhead = 30;
        constexpr int kEvery = 97;
        Match match(seed);
        Players players(seed);
        std::vector<StepInputs> played;
        std::vector<std::uint64_t> hashes;
        while (!match.finished()) {
            // This stores a copy of the inputs, which the second pass needs in the same order.
            played.push_back(players.next());
            match.step(played.back());
            hashes.push_back(match.hash());
        }
        // A game of more than 97 steps guarantees at least one copy taken in mid-game, besides the
        // one at step 0.
        ASSERT_GT(played.size(), static_cast<std::size_t>(kEvery));

        // Again, copying every so often, running ahead, putting the copy back.
        Match again(seed);
        for (std::size_t n = 0; n < played.size(); ++n) {
            // At n = 97, for example, the copy holds the state after 97 steps. The match then
            // plays steps 97 to 126, is put back, and plays step 97 again, which must give
            // hashes[97]. The bound on k ends the run ahead at the last recorded step.
            if (n % kEvery == 0) {
                const Match saved = again;
                ASSERT_EQ(saved.hash(), again.hash());
                for (std::size_t k = n; k < n + kAhead && k < played.size(); ++k) again.step(played[k]);
                again = saved;
                ASSERT_EQ(again.hash(), saved.hash()) << "step " << n;
            }
            again.step(played[n]);
            ASSERT_EQ(again.hash(), hashes[n]) << "step " << n;
        }
        EXPECT_TRUE(again.finished());
    }
}

// Playing the original on must not reach into the copy. An unchanged digest shows that for the
// values, and the pointer checks show it for the links between objects.
TEST(MatchCopy, ACopyIsIndependentOfItsOriginal) {
    Match original(3010);
    Players players(3010);
    for (int i = 0; i < 200; ++i) original.step(players.next());
    const Match copy = original;
    const std::uint64_t before = copy.hash();
    for (int i = 0; i < 200; ++i) original.step(players.next());
    EXPECT_EQ(copy.hash(), before);
    EXPECT_NE(original.hash(), before);
    // The copy's heroes are its own, pointed at by its own monsters and effects.
    EXPECT_NE(copy.players[0], original.players[0]);
    // A copied monster that still aimed at the original's hero would chase an object the copy does
    // not own, and would be left with a dangling pointer once the original is gone.
    for (const Entity* entity : copy.entities) {
        const Monster* monster = dynamic_cast<const Monster*>(entity);
        if (monster && monster->target) {
            EXPECT_TRUE(monster->target == copy.players[0] || monster->target == copy.players[1]);
        }
    }
}

// The state of a game at some steps, the last a step in which a hero took an item:
// it is in the slot and still in the list until the next step reaches it.
struct History {
    std::vector<Match> states;
    std::vector<StepInputs> played;
};

History someStatesOf(unsigned seed, int steps, int every) {
    History history;
    Match match(seed);
    Players players(seed);
    for (int n = 0; n <= steps && !match.ended; ++n) {
        if (n % every == 0) history.states.push_back(match);
        history.played.push_back(players.next());
        match.step(history.played.back());
    }
    // The first item lying about, under the first hero with a free slot.
    for (Player* hero : match.players) {
        if (std::count(hero->slotKind, hero->slotKind + hero->slotCount, Player::kEmptySlot) == 0) continue;
        for (Entity* entity : match.entities) {
            Item* item = dynamic_cast<Item*>(entity);
            if (item && item->kind != Item::kGold && !item->pickedUp) {
                item->position = hero->position;
                break;
            }
        }
        break;
    }
    match.step(StepInputs());
    history.states.push_back(match);
    return history;
}

TEST(MatchCopy, CopiedOverAnyOtherStateItIsWhatAFreshCopyIs) {
    constexpr int kSteps = 900;
    constexpr int kEvery = 3;
    constexpr int kFuture = 40;
    const History history = someStatesOf(3040, kSteps, kEvery);
    const std::vector<Match>& states = history.states;
    const Match& taking = states.back();
    bool takenAndListed = false;
    for (const Player* hero : taking.players)
        for (const Item* item : hero->slotItem)
            takenAndListed |= item && std::count(taking.entities.begin(), taking.entities.end(), item) == 1;
    ASSERT_TRUE(takenAndListed);

    // Near and far states both ways: the same things, things gone or come (monsters
    // killed, items taken, attacks and effects), and the taken item.
    int sameThings = 0, otherThings = 0, otherEffects = 0;
    const int count = static_cast<int>(states.size());
    for (int from = 0; from < count; ++from) {
        for (int gap : {1, 4, 40}) {
            for (int into : {from - gap, from + gap}) {
                if (into < 0 || into >= count) continue;
                SCOPED_TRACE(testing::Message() << "from " << from << " into " << into);
                const Match& source = states[from];
                Match copy = states[into];
                copy = source;
                const Match fresh = source;
                ASSERT_EQ(copy.hash(), source.hash());
                const bool sameList = copy.entities.size() == states[into].entities.size();
                sameThings += sameList;
                otherThings += !sameList;
                otherEffects += copy.particleSystems.size() != states[into].particleSystems.size();
                if (from % 10 != 0 && from != count - 1) continue;
                Match again = fresh;
                for (int k = 0; k < kFuture; ++k) {
                    const StepInputs& inputs = history.played[(from * kEvery + k) % history.played.size()];
                    copy.step(inputs);
                    again.step(inputs);
                    ASSERT_EQ(copy.hash(), again.hash()) << "step " << k;
                }
            }
        }
    }
    EXPECT_GT(sameThings, 0);
    EXPECT_GT(otherThings, 0);
    EXPECT_GT(otherEffects, 0);

    // Over the very same things, the taken item among them, all of them elsewhere.
    Match moved = taking;
    for (Entity* entity : moved.entities) entity->position.x += 1.0;
    for (const Player* hero : moved.players)
        for (Item* item : hero->slotItem)
            if (item) item->position.y += 1.0;
    moved = taking;
    Match again = taking;
    ASSERT_EQ(moved.hash(), taking.hash());
    for (int k = 0; k < kFuture; ++k) {
        moved.step(history.played[k]);
        again.step(history.played[k]);
        ASSERT_EQ(moved.hash(), again.hash()) << "step " << k;
    }
}

// A copy over another state of the game keeps the objects of every thing both hold,
// even when things were killed, taken or made in between: only what is new is made.
TEST(MatchCopy, OverAnotherStateItKeepsTheObjectsOfWhatBothHold) {
    const History history = someStatesOf(3050, 1500, 1);
    const std::vector<Match>& states = history.states;
    const int count = static_cast<int>(states.size());
    int differing = 0;
    for (int gap : {1, 14, 300}) {
        for (int from = 0; from + gap < count; from += 37) {
            for (const auto& [source, into] : {std::pair{from, from + gap}, std::pair{from + gap, from}}) {
                SCOPED_TRACE(testing::Message() << "from " << source << " into " << into);
                Match copy = states[into];
                const EntityList before = copy.entities;
                copy = states[source];
                ASSERT_EQ(copy.hash(), states[source].hash());
                differing += before.size() != copy.entities.size();
                // What the copy held before and still holds, matched by place in the source.
                for (std::size_t i = 0; i < copy.entities.size(); ++i) {
                    const Entity* theirs = states[source].entities[i];
                    for (std::size_t k = 0; k < before.size(); ++k) {
                        const Entity* had = states[into].entities[k];
                        if (typeid(*had) == typeid(*theirs) && had->spawnId == theirs->spawnId) {
                            EXPECT_EQ(copy.entities[i], before[k]) << "thing " << i;
                        }
                    }
                }
            }
        }
    }
    EXPECT_GT(differing, 0);
}

// A game some way in, with an item in a slot, a chasing monster and an effect.
Match busyMatch() {
    Match match(3020);
    Players players(3020);
    for (int i = 0; i < 120; ++i) match.step(players.next());
    Item* held = Item::create(Item::kPotionLife);
    // An item in a slot is marked as taken, just as a real pick-up would leave it.
    held->pickedUp = true;
    match.players[0]->slotKind[0] = Item::kPotionLife;
    // The slot owns its item, so one picked up during the 120 steps has to be freed before the
    // pointer is replaced. Deleting null does nothing.
    delete match.players[0]->slotItem[0];
    match.players[0]->slotItem[0] = held;
    // Monsters aim at the second hero so that the case which points one at the first hero is a
    // real change. The effect below follows the second hero for the same reason.
    for (Entity* entity : match.entities)
        if (Monster* monster = dynamic_cast<Monster*>(entity)) monster->target = match.players[1];
    match.particleSystems.push_back(new ParticleSystem(
        new Particle(match.map.random, 0, 32, 32, 0.05, 1.0, 0.0, 1.0), BURST, match.players[1], 10.0, 0.0, 0.3));
    // The new effect needs a few steps to emit specks, and one of the cases below moves a speck.
    for (int i = 0; i < 4; ++i) match.step(StepInputs());
    return match;
}

// Thirty steps of busy players, one future for every case of a test.
std::vector<StepInputs> aFuture(unsigned seed) {
    constexpr int kFuture = 30;
    Players players(seed);
    std::vector<StepInputs> future;
    for (int k = 0; k < kFuture; ++k) future.push_back(players.next());
    return future;
}

// A copy plays on exactly as a fresh copy of its source does.
void expectTheSameFuture(Match copy, Match fresh, const std::vector<StepInputs>& future) {
    for (const StepInputs& inputs : future) {
        copy.step(inputs);
        fresh.step(inputs);
        ASSERT_EQ(copy.hash(), fresh.hash());
    }
}

// Gives null if the match holds no such entity. The cases below use the result without a check, so
// they rely on the busy match containing one.
template <class T>
T* first(Match& match) {
    for (Entity* entity : match.entities)
        if (T* found = dynamic_cast<T*>(entity)) return found;
    return nullptr;
}

Item* firstGold(Match& match) {
    for (Entity* entity : match.entities)
        if (Item* item = dynamic_cast<Item*>(entity); item && item->kind == Item::kGold) return item;
    return nullptr;
}

// The heroes and their slots differ between two states in every way a game can make
// them: a copy either way is the source, with the same future.
TEST(MatchCopy, OverOtherHeroesAndSlotsItIsTheSource) {
    struct Case {
        const char* what;
        std::function<void(Match&)> make;
    };
    const auto holding = [](Player* hero, int kind) {
        Item* item = Item::create(kind);
        item->pickedUp = true;
        delete hero->slotItem[0];
        hero->slotKind[0] = kind;
        hero->slotItem[0] = item;
        return item;
    };
    const Case cases[] = {
        {"the heroes swapped", [](Match& m) { std::swap(m.players[0], m.players[1]); }},
        {"a slot filled", [&](Match& m) { holding(m.players[1], Item::kBoots); }},
        {"a slot emptied", [](Match& m) {
             delete m.players[0]->slotItem[0];
             m.players[0]->slotItem[0] = nullptr;
             m.players[0]->slotKind[0] = Player::kEmptySlot;
         }},
        {"a slot of another kind", [&](Match& m) { holding(m.players[0], Item::kPotionSlow); }},
        {"an item taken and still listed", [&](Match& m) { m.entities.push_back(holding(m.players[1], Item::kSword)); }},
        {"a hero fallen", [](Match& m) {
             m.players[1]->health = 0;
             m.step(StepInputs());
             m.step(StepInputs());
         }},
    };
    const std::vector<StepInputs> future = aFuture(3060);
    const Match base = busyMatch();
    for (const Case& c : cases) {
        Match other = base;
        c.make(other);
        for (const Match* source : {&base, static_cast<const Match*>(&other)}) {
            SCOPED_TRACE(testing::Message() << c.what << (source == &base ? ", copied back" : ", copied over"));
            Match copy = source == &base ? other : base;
            copy = *source;
            ASSERT_EQ(copy.hash(), source->hash());
            // Each hero and slot item of the very class of the source's, not only its fields.
            for (int k = 0; k < 2; ++k) {
                EXPECT_EQ(typeid(*copy.players[k]), typeid(*source->players[k]));
                for (int slot = 0; slot < Player::kMaxSlots; ++slot) {
                    const Item* theirs = source->players[k]->slotItem[slot];
                    const Item* mine = copy.players[k]->slotItem[slot];
                    ASSERT_EQ(!mine, !theirs) << "slot " << slot;
                    if (mine) {
                        EXPECT_EQ(typeid(*mine), typeid(*theirs)) << "slot " << slot;
                    }
                }
            }
            expectTheSameFuture(copy, *source, future);
        }
    }
}

// An item lying in the maze is copied without asking its class: one that differs in
// any way between the two states, its kind among them, comes out as the source's.
TEST(MatchCopy, OverALyingItemThatDiffersItIsTheSource) {
    const auto lying = [](Match& m, bool gold) {
        for (std::size_t i = 0; i < m.entities.size(); ++i) {
            const Item* item = dynamic_cast<const Item*>(m.entities[i]);
            if (item && !item->pickedUp && (item->kind == Item::kGold) == gold) return i;
        }
        return m.entities.size();
    };
    const auto itemAt = [](Match& m, std::size_t i) { return static_cast<Item*>(m.entities[i]); };
    struct Case {
        const char* what;
        bool gold;
        std::function<void(Match&, std::size_t)> change;
    };
    const Case cases[] = {
        {"another kind in its place", false, [&](Match& m, std::size_t i) {
             Item* was = itemAt(m, i);
             Item* other = Item::create(was->kind == Item::kBoots ? Item::kSword : Item::kBoots);
             other->spawnId = was->spawnId;
             other->position = was->position;
             m.entities[i] = other;
             delete was;
         }},
        {"gold in an item's place", false, [&](Match& m, std::size_t i) {
             Item* was = itemAt(m, i);
             Item* gold = Item::create(Item::kGold);
             gold->spawnId = was->spawnId;
             gold->position = was->position;
             m.entities[i] = gold;
             delete was;
         }},
        {"elsewhere", false, [&](Match& m, std::size_t i) { itemAt(m, i)->position.x += Entity::kSize; }},
        {"turned", false, [&](Match& m, std::size_t i) { itemAt(m, i)->orientation = DOWN; }},
        {"acted on a hero", false, [&](Match& m, std::size_t i) { itemAt(m, i)->target = m.players[1]; }},
        {"gold taken", true, [&](Match& m, std::size_t i) { itemAt(m, i)->pickedUp = true; }},
    };
    const std::vector<StepInputs> future = aFuture(3070);
    const Match base = busyMatch();
    for (const Case& c : cases) {
        Match other = base;
        const std::size_t at = lying(other, c.gold);
        ASSERT_LT(at, other.entities.size()) << c.what;
        c.change(other, at);
        ASSERT_NE(other.hash(), base.hash()) << c.what;
        for (const Match* source : {&base, static_cast<const Match*>(&other)}) {
            SCOPED_TRACE(testing::Message() << c.what << (source == &base ? ", copied back" : ", copied over"));
            Match copy = source == &base ? other : base;
            copy = *source;
            ASSERT_EQ(copy.hash(), source->hash());
            EXPECT_EQ(typeid(*copy.entities[at]), typeid(*source->entities[at]));
            expectTheSameFuture(copy, *source, future);
        }
    }
}

TEST(MatchHash, ChangesWithAnySingleField) {
    struct Case {
        const char* field;
        std::function<void(Match&)> change;
    };
    const Case cases[] = {
        {"the step count", [](Match& m) { ++m.steps; }},
        {"the clock", [](Match& m) { m.timeLeft -= 1e-9; }},
        {"the clock's last tick", [](Match& m) { m.lastClockSecond = 3; }},
        {"the end", [](Match& m) { m.ended = true; }},
        {"the end pause", [](Match& m) { m.endTimer = 1.0; }},
        {"the generator", [](Match& m) { m.map.random.next(); }},
        {"a maze cell", [](Match& m) { m.map.setCell(20, 31, m.map.grid()[20][31] ^ 1); }},
        {"the tint", [](Match& m) { m.map.tint = al_map_rgb(1, 2, 3); }},
        {"which hero is which", [](Match& m) { std::swap(m.players[0], m.players[1]); }},
        {"a hero's place", [](Match& m) { m.players[0]->position.x += 1e-9; }},
        {"a hero's facing", [](Match& m) { m.players[1]->orientation = m.players[1]->orientation == UP ? DOWN : UP; }},
        {"a hero's health", [](Match& m) { m.players[1]->health -= 1; }},
        {"a hero's shown health", [](Match& m) { m.players[1]->shownHealth += 0.5; }},
        {"a hero's gold", [](Match& m) { m.players[0]->gold += 1; }},
        {"a hero's class", [](Match& m) { m.players[0]->classId = (m.players[0]->classId + 1) % 3; }},
        {"a hero's speed", [](Match& m) { m.players[0]->speed += 1; }},
        {"a hero's damage", [](Match& m) { m.players[0]->attackDamage += 5; }},
        {"a hero's slot kind", [](Match& m) { m.players[1]->slotKind[0] = Item::kBoots; }},
        {"the item in a slot", [](Match& m) { m.players[0]->slotItem[0]->position.y += 1; }},
        {"a held direction", [](Match& m) { m.players[0]->upHeld = !m.players[0]->upHeld; }},
        {"a hero's cooldown", [](Match& m) { m.players[0]->attackCooldown += 0.01; }},
        {"a hero's hurt flash", [](Match& m) { m.players[0]->hurtTimer += 0.01; }},
        {"a monster's health", [](Match& m) { first<Monster>(m)->health -= 1; }},
        {"a monster's state", [](Match& m) { first<Monster>(m)->state = first<Monster>(m)->state == IDLE ? WANDER : IDLE; }},
        {"a monster's timer", [](Match& m) { first<Monster>(m)->stateTimer += 0.01; }},
        {"a monster's slowness", [](Match& m) { first<Monster>(m)->slowTimer += 0.01; }},
        {"a monster's target", [](Match& m) { first<Monster>(m)->target = m.players[0]; }},
        {"a monster's heading", [](Match& m) { first<Monster>(m)->dx += 1; }},
        // Small fields share words: the second of a pair counts too.
        {"a monster's vertical heading", [](Match& m) { first<Monster>(m)->dy += 1; }},
        {"a thing's width", [](Match& m) { first<Monster>(m)->width += 2; }},
        {"whom an item acted on", [](Match& m) { first<Item>(m)->target = m.players[1]; }},
        // Gold, since a taken piece leaves the match with the list; any other taken item
        // is owned by the slot that holds it.
        {"an item taken", [](Match& m) { firstGold(m)->pickedUp = true; }},
        {"an item's place", [](Match& m) { first<Item>(m)->position.x += 64; }},
        {"the order of things", [](Match& m) { std::swap(m.entities[3], m.entities[4]); }},
        {"one thing fewer", [](Match& m) {
             Entity* last = m.entities.back();
             m.entities.pop_back();
             delete last;
         }},
        {"an effect's age", [](Match& m) { m.particleSystems.front()->elapsed += 0.01; }},
        {"whom an effect follows", [](Match& m) { m.particleSystems.front()->followed = m.players[0]; }},
        {"a speck's place", [](Match& m) { m.particleSystems.front()->liveParticles.front()->position.x += 1; }},
    };
    const Match base = busyMatch();
    ASSERT_FALSE(base.particleSystems.empty());
    ASSERT_FALSE(base.particleSystems.front()->liveParticles.empty());
    for (const Case& c : cases) {
        Match changed = base;
        ASSERT_EQ(changed.hash(), base.hash()) << c.field;
        c.change(changed);
        EXPECT_NE(changed.hash(), base.hash()) << c.field;
    }
}

// What a recording and the high scores keep of a hero: the class it was made as, also
// after gear made it strike as another, and in a copy of the match.
TEST(MatchClassCode, IsTheClassTheHeroWasMadeAs) {
    Warrior warrior;
    Mage mage;
    Rogue rogue;
    const std::pair<Player*, int> cases[] = {{&warrior, Player::kWarrior}, {&mage, Player::kMage}, {&rogue, Player::kRogue}};
    for (const auto& [hero, code] : cases) {
        EXPECT_EQ(Match::classCode(hero), code) << hero->getName();
        hero->classId = (code + 1) % 3;
        EXPECT_EQ(Match::classCode(hero), code) << hero->getName() << " striking as another";
        const std::unique_ptr<Entity> copy(hero->clone());
        EXPECT_EQ(Match::classCode(static_cast<const Player*>(copy.get())), code) << hero->getName() << "'s copy";
    }
}

// Keys and pads, through the game screen's own event path, and the recording they
// make, played back: the same inputs at the same steps, so the same game.
class OneStream : public testing::Test {
protected:
    void SetUp() override {
        engine = new Game::Engine();
        engine->addScreen(Game::kTitleScreen, &title);
        engine->addScreen(Game::kGameScreen, &game);
        engine->addScreen(Game::kGameOverScreen, &gameOver);
        engine->currentScreen = Game::kGameScreen;
        pads.plug(pads.handle(0));
        engine->controls.pads.setSource(pads);
    }
    void TearDown() override {
        al_destroy_event_queue(engine->eventQueue);
        delete engine;
    }
    void send(ALLEGRO_EVENT event) { engine->dispatch(event); }
    static ALLEGRO_EVENT key(bool down, int keycode) {
        ALLEGRO_EVENT event = {};
        event.type = down ? ALLEGRO_EVENT_KEY_DOWN : ALLEGRO_EVENT_KEY_UP;
        event.keyboard.keycode = keycode;
        return event;
    }
    // Steps until the game leaves its screen, noting the digest after each.
    std::vector<std::uint64_t> play(const std::function<void(int)>& between) {
        std::vector<std::uint64_t> hashes;
        game.start(engine);
        while (engine->currentScreen == Game::kGameScreen) {
            between(game.session->match()->steps);
            game.update(engine, Game::Engine::kStep);
            hashes.push_back(game.session->match()->hash());
        }
        return hashes;
    }

    Game::Engine* engine = nullptr;
    RecordingScreen title, gameOver;
    Game::GameScreen game{KeyLayout::keyboard()};
    FakePads pads;
    const PadProfile profile;
};

TEST_F(OneStream, KeysPadsAndTheirReplayGiveTheSameGame) {
    const std::string file = testing::TempDir() + "one-stream.replay";
    ReplayRecorder recorder({file});
    LocalSeat first(0), second(1);
    LocalSession players(first, second, [] { return 3030u; });
    players.recorder = &recorder;
    game.session = &players;
    const int keys[] = {ALLEGRO_KEY_UP, ALLEGRO_KEY_DOWN, ALLEGRO_KEY_LEFT, ALLEGRO_KEY_RIGHT, ALLEGRO_KEY_I};
    bool held[5] = {};
    std::mt19937 stream(3030);
    const std::vector<std::uint64_t> live = play([&](int) {
        if (stream() % 6 != 0) return;
        const int k = stream() % 7;
        if (k < 5) {
            held[k] = !held[k];
            send(key(held[k], keys[k]));
        } else {
            // Hero 1 on the first pad: the stick, and now and then the attack button.
            send(FakePads::axis(pads.handle(0), 0, stream() % 2, static_cast<float>(stream() % 3) - 1.0f));
            if (k == 6) send(FakePads::button(pads.handle(0), profile.attack, true));
        }
    });
    ASSERT_GT(recorder.replay().inputs.size(), 10u);

    Replay replay;
    std::string why;
    ASSERT_TRUE(Replay::load(file, replay, why)) << why;
    ReplaySession again(replay);
    game.session = &again;
    engine->currentScreen = Game::kGameScreen;
    const std::vector<std::uint64_t> replayed = play([](int) {});
    EXPECT_EQ(replayed, live);
}

}  // namespace
