#include "match/Match.h"

#include <typeinfo>

#include "world/EntityLinks.h"
#include "heroes/Mage.h"
#include "heroes/Player.h"
#include "heroes/Rogue.h"
#include "heroes/Warrior.h"
#include "items/Gold.h"
#include "items/Item.h"
#include "monsters/Bat.h"
#include "monsters/Construct.h"
#include "monsters/Ghost.h"
#include "monsters/Goblin.h"
#include "monsters/Medusa.h"
#include "monsters/Minotaur.h"
#include "monsters/Spider.h"
#include "monsters/Witch.h"
#include "monsters/Zombie.h"
#include "particles/Particle.h"
#include "particles/ParticleSystem.h"
#include "world/StateHash.h"

ALLEGRO_SAMPLE* Match::clockSound = nullptr;
ALLEGRO_SAMPLE* Match::deathSound = nullptr;

namespace {

const char* const kClockSoundPath = "resources/sound/clock.wav";
const char* const kDeathSoundPath = "resources/sound/death.wav";

// A hero's death: a burst of cell 3 specks.
constexpr int kDeathCell = 3;
constexpr int kParticleSize = 32;
constexpr double kDeathEmitInterval = 0.05;
constexpr double kDeathStartAlpha = 1.0;
constexpr double kDeathEndAlpha = 0.0;
constexpr double kDeathLifetime = 1.0;
constexpr double kDeathSpeed = 100.0;
constexpr double kDeathAcceleration = 0.0;
constexpr double kDeathDuration = 0.3;

Player* newHero(int k) {
    switch (k) {
        case Player::kWarrior: return new Warrior();
        case Player::kMage: return new Mage();
        default: return new Rogue();
    }
}

Entity* newMonster(int k) {
    switch (k) {
        case 0: return new Spider();
        case 1: return new Bat();
        case 2: return new Minotaur();
        case 3: return new Construct();
        case 4: return new Witch();
        case 5: return new Zombie();
        case 6: return new Medusa();
        case 7: return new Goblin();
        default: return new Ghost();
    }
}

constexpr int kLastMonsterKind = 8;

bool isItemInput(InputEvent event) { return event == ITEM1_PRESSED || event == ITEM2_PRESSED; }

// Whether a copy may point at it: only heroes and the items in their slots, which
// were taken (an item in the list is in a slot only in the step it was taken).
bool mayBeLinked(const Entity* entity) {
    return entity->type == Entity::kHero ||
           (entity->type == Entity::kItem && static_cast<const Item*>(entity)->pickedUp);
}

bool holds(const Player* hero, const Item* item) {
    for (const Item* held : hero->slotItem)
        if (held == item) return true;
    return false;
}

}  // namespace

Match::Match(unsigned seed) : map(seed) {
    selectPlayers();
    selectMonsters();
    selectItems();
    clearStartZone();
}

Match::~Match() { release(); }

Match::Match(const Match& other) : map(other.map) { copyFrom(other); }

Match& Match::operator=(const Match& other) {
    if (this == &other) return *this;
    map = other.map;
    // A network game copies between states a few steps apart, which mostly hold the
    // same things: those take the fields without a single allocation.
    EntityLinks links;
    if (!sameHeroes(other, links) || !copyInPlace(other, links)) {
        release();
        copyFrom(other);
    }
    return *this;
}

void Match::copyClock(const Match& other) {
    timeLeft = other.timeLeft;
    lastClockSecond = other.lastClockSecond;
    ended = other.ended;
    endTimer = other.endTimer;
    steps = other.steps;
    justEnded = other.justEnded;
    pauseOver = other.pauseOver;
}

bool Match::sameHeroes(const Match& other, EntityLinks& links) const {
    for (int i = 0; i < 2; ++i) {
        Player* hero = players[i];
        const Player* theirs = other.players[i];
        if (typeid(*hero) != typeid(*theirs)) return false;
        if (hero->pendingAttack || hero->usedItem || theirs->pendingAttack || theirs->usedItem) return false;
        links.add(theirs, hero);
        for (int k = 0; k < Player::kMaxSlots; ++k) {
            Item* item = hero->slotItem[k];
            const Item* theirItem = theirs->slotItem[k];
            if (!item != !theirItem) return false;
            if (!item) continue;
            if (typeid(*item) != typeid(*theirItem)) return false;
            links.add(theirItem, item);
        }
    }
    return entities.size() == other.entities.size();
}

bool Match::copyInPlace(const Match& other, const EntityLinks& links) {
    // One walk over both lists, checking each pair as it goes: a pair that differs
    // leaves the entities before it with new fields and the rest of the match as it
    // was, which the clone that follows throws away whole.
    for (std::size_t i = 0; i < entities.size(); ++i) {
        Entity* entity = entities[i];
        const Entity* theirs = other.entities[i];
        if (typeid(*entity) != typeid(*theirs)) return false;
        if (mayBeLinked(entity) || mayBeLinked(theirs)) {
            // A hero, or an item taken this step, sits in the list where the other's
            // does, and takes its fields with the heroes below.
            const Entity* counterpart = links.find(theirs);
            if (counterpart ? counterpart != entity : links.isCopy(entity)) return false;
            if (counterpart) continue;
        }
        entity->assign(*theirs, links);
    }

    copyClock(other);
    for (int i = 0; i < 2; ++i) players[i]->assign(*other.players[i], links);
    while (particleSystems.size() > other.particleSystems.size()) {
        delete particleSystems.back();
        particleSystems.pop_back();
    }
    for (std::size_t i = 0; i < other.particleSystems.size(); ++i) {
        if (i < particleSystems.size()) particleSystems[i]->assign(*other.particleSystems[i]);
        else particleSystems.push_back(other.particleSystems[i]->clone());
        particleSystems[i]->followed = links(particleSystems[i]->followed);
    }
    return true;
}

void Match::copyFrom(const Match& other) {
    copyClock(other);

    // The heroes first, with their slots: a picked-up item can still be in the list
    // until the next step reaches it, and must stay one object with the slot's.
    EntityLinks links;
    for (int i = 0; i < 2; ++i) {
        const Player* hero = other.players[i];
        players[i] = static_cast<Player*>(hero->clone());
        links.add(hero, players[i]);
        for (int k = 0; k < Player::kMaxSlots; ++k)
            if (hero->slotItem[k]) links.add(hero->slotItem[k], players[i]->slotItem[k]);
    }
    entities.reserve(other.entities.size());
    for (const Entity* entity : other.entities) {
        Entity* copy = links.find(entity);
        entities.push_back(copy ? copy : entity->clone());
    }
    for (Entity* entity : entities) entity->relink(links);
    for (Player* hero : players)
        for (Item* item : hero->slotItem)
            if (item) item->relink(links);
    particleSystems.reserve(other.particleSystems.size());
    for (const ParticleSystem* system : other.particleSystems) {
        ParticleSystem* copy = system->clone();
        copy->followed = links(copy->followed);
        particleSystems.push_back(copy);
    }
}

void Match::release() {
    for (ParticleSystem* system : particleSystems) delete system;
    particleSystems.clear();
    // Entities first: deciding what to delete reads them, and the heroes' slots
    // may still hold items that are in the list.
    for (Entity* entity : entities) discard(entity);
    entities.clear();
    for (Player*& hero : players) {
        delete hero;
        hero = nullptr;
    }
}

void Match::discard(Entity* entity) const {
    if (entity == players[0] || entity == players[1]) return;
    const Item* item = dynamic_cast<const Item*>(entity);
    // Taken gold is gone for good; any other taken item sits in a slot.
    if (item && item->kind != Item::kGold && item->pickedUp) return;
    delete entity;
}

void Match::forget(const Entity* entity) {
    for (auto it = entities.begin(); it != entities.end(); ++it) {
        if (*it == entity) {
            entities.erase(it);
            return;
        }
    }
}

int Match::numRand(int min, int max) { return min + map.random.pick(max - min + 1); }

int Match::classCode(const Player* hero) { return hero->startClass; }

void Match::drawClasses(Random& random, int classes[2]) {
    const auto pick = [&random] { return Player::kWarrior + random.pick(Player::kRogue - Player::kWarrior + 1); };
    classes[0] = pick();
    classes[1] = pick();
    while (classes[1] == classes[0]) classes[1] = pick();
}

void Match::heroClassesFor(unsigned seed, int classes[2]) {
    Map maze(seed);
    drawClasses(maze.random, classes);
}

void Match::selectPlayers() {
    int classes[2];
    drawClasses(map.random, classes);
    players[0] = newHero(classes[0]);
    players[1] = newHero(classes[1]);
    map.positionInside(players[0]);
    players[1]->position = players[0]->position;
    entities.push_back(players[0]);
    entities.push_back(players[1]);
}

void Match::selectMonsters() {
    for (int i = 0; i < kMonsters; ++i) {
        Entity* monster = newMonster(numRand(0, kLastMonsterKind));
        map.positionInside(monster);
        entities.push_back(monster);
    }
}

void Match::selectItems() {
    for (int i = 0; i < kItems; ++i) {
        Entity* item = Item::create(numRand(Item::kAmulet, Item::kPotionChange));
        map.positionInside(item);
        entities.push_back(item);
    }
    for (int i = 0; i < kGoldPieces; ++i) {
        Entity* gold = new Gold();
        map.positionInside(gold);
        entities.push_back(gold);
    }
}

void Match::clearStartZone() {
    const Vector2D hero1 = players[0]->position;
    const Vector2D hero2 = players[1]->position;
    for (size_t i = 0; i < entities.size();) {
        Entity* entity = entities[i];
        const bool hero = entity == players[0] || entity == players[1];
        if (!hero && (entity->position.distanceTo(hero1) <= kStartZone ||
                      entity->position.distanceTo(hero2) <= kStartZone)) {
            entities.erase(entities.begin() + i);
            delete entity;
        } else {
            ++i;
        }
    }
}

void Match::give(int heroIndex, InputEvent event) {
    // Kept: a swap of heroes during the input must not redirect what follows.
    Player* hero = players[heroIndex];
    if (!isItemInput(event)) {
        hero->inputEvent(event, &map, entities, players);
        return;
    }

    // A use destroys the item in the slot. Picked up this step, it can still be in the
    // list until the next walk reaches it, so the list must let go of it.
    Item* held[Player::kMaxSlots];
    for (int i = 0; i < Player::kMaxSlots; ++i) held[i] = hero->slotItem[i];
    hero->inputEvent(event, &map, entities, players);
    for (const Item* item : held)
        if (item && !holds(hero, item)) forget(item);

    if (hero->usedItem) {
        ParticleSystem* effect = hero->usedItem->getUseParticles(map.random);
        if (effect) particleSystems.push_back(effect);
        collectSounds(hero->usedItem);
        delete hero->usedItem;
        hero->usedItem = nullptr;
    }
}

void Match::collectSounds(Entity* entity) {
    if (entity->sounds.empty()) return;
    stepSounds.insert(stepSounds.end(), entity->sounds.begin(), entity->sounds.end());
    entity->sounds.clear();
}

Replay::End Match::result(Replay::Ending how) const {
    Replay::End end;
    end.step = steps;
    end.how = how;
    for (int i = 0; i < 2; ++i) {
        end.gold[i] = players[i]->gold;
        end.health[i] = players[i]->health;
    }
    return end;
}

Replay::Ending Match::ending() const {
    return players[0]->health <= 0 || players[1]->health <= 0 ? Replay::kFell : Replay::kClock;
}

void Match::endGame() {
    Player* fallen = nullptr;
    if (players[0]->health <= 0) fallen = players[0];
    else if (players[1]->health <= 0) fallen = players[1];
    if (fallen) {
        Particle* speck = new Particle(map.random, kDeathCell, kParticleSize, kParticleSize, kDeathEmitInterval,
                                       kDeathStartAlpha, kDeathEndAlpha, kDeathLifetime);
        particleSystems.push_back(new ParticleSystem(speck, BURST, Vector2D(fallen->position), kDeathSpeed,
                                                     kDeathAcceleration, kDeathDuration));
        stepSounds.push_back(SoundCue{&deathSound, kDeathSoundPath});
    }
    endTimer = timeLeft > 0.0 ? kDeathPause : 0.0;
    ended = true;
    justEnded = true;
}

void Match::step(const StepInputs& inputs) {
    stepSounds.clear();
    justEnded = false;
    pauseOver = false;
    if (!ended)
        for (const StepInputs::Input& input : inputs.inputs) give(input.hero, input.event);

    ++steps;
    if (ended) {
        endTimer -= kStep;
        if (endTimer < 0.0) {
            endTimer = 0.0;
            pauseOver = true;
        }
    } else {
        timeLeft -= kStep;
        const int second = static_cast<int>(timeLeft);
        if (second <= kClockTickFrom && second != lastClockSecond) {
            lastClockSecond = second;
            stepSounds.push_back(SoundCue{&clockSound, kClockSoundPath});
        }
        if (timeLeft < 0.0) timeLeft = 0.0;
        if (timeLeft <= 0.0 || players[0]->health <= 0 || players[1]->health <= 0) endGame();
    }

    for (size_t i = 0; i < entities.size();) {
        Entity* entity = entities[i];
        if (entity->isDead()) {
            ParticleSystem* remains = entity->getDeathParticles(map.random);
            if (remains) particleSystems.push_back(remains);
            entities.erase(entities.begin() + i);
            discard(entity);
            continue;
        }
        if (!ended) {
            entity->update(kStep, &map, entities);
            for (Player* hero : players) {
                if (entity == hero && hero->pendingAttack) {
                    spawned.push_back(hero->pendingAttack);
                    hero->pendingAttack = nullptr;
                }
            }
        }
        ++i;
    }

    for (size_t i = 0; i < particleSystems.size();) {
        ParticleSystem* system = particleSystems[i];
        if (system->isDead()) {
            particleSystems.erase(particleSystems.begin() + i);
            delete system;
            continue;
        }
        system->update(kStep, map.random);
        ++i;
    }

    entities.insert(entities.end(), spawned.begin(), spawned.end());
    spawned.clear();
    for (Entity* entity : entities) collectSounds(entity);
    for (Player* hero : players) collectSounds(hero);
}

std::uint64_t Match::hash() const {
    StateHash hash(players[0], players[1]);
    hash.add(steps);
    hash.add(timeLeft);
    hash.add(lastClockSecond);
    hash.add(ended);
    hash.add(endTimer);
    map.random.hashInto(hash);
    hash.add(map.gridDigest());
    hash.add(static_cast<double>(map.tint.r));
    hash.add(static_cast<double>(map.tint.g));
    hash.add(static_cast<double>(map.tint.b));
    hash.add(static_cast<double>(map.tint.a));
    // A hero that fell is no longer in the list.
    for (const Player* hero : players) {
        hash.makeRoom();
        hero->hashInto(hash);
    }
    hash.add(static_cast<int>(entities.size()));
    for (const Entity* entity : entities) {
        hash.makeRoom();
        entity->hashInto(hash);
    }
    hash.add(static_cast<int>(particleSystems.size()));
    for (const ParticleSystem* system : particleSystems) {
        hash.makeRoom();
        system->hashInto(hash);
    }
    return hash.result();
}
