#include "match/Match.h"

#include <algorithm>
#include <typeinfo>
#include <utility>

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

// The highest number newMonster is asked for, which lands in its default case; a new kind needs a
// case there and a larger value here.
constexpr int kLastMonsterKind = 8;

bool isItemInput(InputEvent event) { return event == ITEM1_PRESSED || event == ITEM2_PRESSED; }

// Whether a copy may point at it: only heroes and the items in their slots, which
// were taken (an item in the list is in a slot only in the step it was taken).
bool mayBeLinked(const Entity* entity) {
    return entity->type == Entity::kHero ||
           (entity->type == Entity::kItem && static_cast<const Item*>(entity)->pickedUp);
}

bool sameClass(const Entity* a, const Entity* b) { return typeid(*a) == typeid(*b); }

// Neither a hero nor a taken item: a thing only the list holds.
bool loose(const Entity* entity) {
    return entity->type != Entity::kHero &&
           (entity->type != Entity::kItem || !static_cast<const Item*>(entity)->pickedUp);
}

// Two items lying in the maze of the same kind, so of the same class.
bool lyingAlike(const Entity* a, const Entity* b) {
    if (a->type != Entity::kItem || b->type != Entity::kItem) return false;
    const Item* mine = static_cast<const Item*>(a);
    const Item* theirs = static_cast<const Item*>(b);
    return !mine->pickedUp && !theirs->pickedUp && mine->kind == theirs->kind;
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
    for (Entity* entity : entities) entity->spawnId = spawnIds++;
}

Match::~Match() { release(); }

Match::Match(const Match& other) : map(other.map) { copyFrom(other); }

Match& Match::operator=(const Match& other) {
    if (this == &other) return *this;
    map = other.map;
    copyFrom(other);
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
    spawnIds = other.spawnIds;
}

void Match::copyFrom(const Match& other) {
    // A network game copies between states a few steps apart, which mostly hold the
    // same things: those take the fields without a single allocation.
    copyClock(other);
    EntityLinks links;
    pickHeroObjects(other, links);
    copyList(other, links);
    for (int i = 0; i < 2; ++i) players[i]->assign(*other.players[i], links);
    for (Entity* entity : retiring) delete entity;
    retiring.clear();
    holding.clear();
    copyEffects(other, links);
}

void Match::pickHeroObjects(const Match& other, EntityLinks& links) {
    for (Player* hero : players) {
        if (!hero) continue;
        holding.push_back(hero);
        for (Item* item : hero->slotItem)
            if (item) holding.push_back(item);
    }
    // A swap of heroes between the two states: the same objects, the other way round.
    if (players[0] && players[1] && !sameClass(players[0], other.players[0]) &&
        sameClass(players[0], other.players[1]) && sameClass(players[1], other.players[0]))
        std::swap(players[0], players[1]);
    for (int i = 0; i < 2; ++i) {
        const Player* theirs = other.players[i];
        Player*& hero = players[i];
        if (!hero || !sameClass(hero, theirs)) {
            if (hero) retiring.push_back(hero);
            hero = static_cast<Player*>(theirs->clone());
        }
        links.add(theirs, hero);
        for (int k = 0; k < Player::kMaxSlots; ++k) {
            const Item* theirItem = theirs->slotItem[k];
            Item*& item = hero->slotItem[k];
            if (item && (!theirItem || !sameClass(item, theirItem))) {
                retiring.push_back(item);
                item = nullptr;
            }
            if (!theirItem) continue;
            if (!item) item = theirItem->clone();
            links.add(theirItem, item);
        }
    }
}

void Match::copyList(const Match& other, const EntityLinks& links) {
    const std::size_t count = other.entities.size();
    const std::size_t mineCount = entities.size();
    copying.resize(count);
    Entity** out = copying.data();
    Entity* const* mine = entities.data();
    const Entity* const* theirs = other.entities.data();
    std::size_t at = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const Entity* thing = theirs[i];
        // Mostly the next thing here is that very thing, neither a hero nor taken; most
        // of all an item lying in the maze, whose kind says its class.
        if (at < mineCount) {
            Entity* same = mine[at];
            if (same->spawnId == thing->spawnId && lyingAlike(same, thing)) {
                static_cast<Item*>(same)->assignItem(*static_cast<const Item*>(thing), links);
                out[i] = same;
                ++at;
                continue;
            }
            if (same->spawnId == thing->spawnId && loose(thing) && loose(same) && sameClass(same, thing)) {
                same->assign(*thing, links);
                out[i] = same;
                ++at;
                continue;
            }
        }
        out[i] = counterpart(thing, at, links);
    }
    for (; at < mineCount; ++at)
        if (!held(mine[at])) discard(mine[at]);
    entities.swap(copying);
    // The old list's pointers, some of them deleted: only its storage is kept.
    copying.clear();
}

bool Match::held(const Entity* entity) const {
    return mayBeLinked(entity) && std::find(holding.begin(), holding.end(), entity) != holding.end();
}

Entity* Match::counterpart(const Entity* theirs, std::size_t& at, const EntityLinks& links) {
    if (mayBeLinked(theirs))
        if (Entity* copy = links.find(theirs)) return copy;
    // Both lists rise in spawn id: things only leave a list or join its end. A thing
    // here below the next one of `other` is gone there.
    for (; at < entities.size(); ++at) {
        Entity* mine = entities[at];
        // The heroes' own objects enter the list through the links only.
        if (held(mine)) continue;
        if (mine->spawnId > theirs->spawnId) break;
        if (mine->spawnId == theirs->spawnId && sameClass(mine, theirs)) {
            ++at;
            mine->assign(*theirs, links);
            return mine;
        }
        discard(mine);
    }
    Entity* copy = theirs->clone();
    copy->relink(links);
    return copy;
}

void Match::copyEffects(const Match& other, const EntityLinks& links) {
    while (particleSystems.size() > other.particleSystems.size()) {
        delete particleSystems.back();
        particleSystems.pop_back();
    }
    for (std::size_t i = 0; i < other.particleSystems.size(); ++i) {
        if (i < particleSystems.size()) particleSystems[i]->assign(*other.particleSystems[i]);
        else particleSystems.push_back(other.particleSystems[i]->clone());
        particleSystems[i]->followed = links(particleSystems[i]->followed);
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

// Heroes are passed over because `players` owns them: a fallen one leaves the list, yet result and
// ending still read its health. The entity itself is examined here, so it must still be alive.
void Match::discard(Entity* entity) const {
    if (entity == players[0] || entity == players[1]) return;
    const Item* item = dynamic_cast<const Item*>(entity);
    // Taken gold is gone for good; any other taken item sits in a slot.
    if (item && item->kind != Item::kGold && item->pickedUp) return;
    delete entity;
}

// Does nothing when the pointer is not in the list, as for a taken item that an earlier walk has
// already dropped.
void Match::forget(const Entity* entity) {
    for (auto it = entities.begin(); it != entities.end(); ++it) {
        if (*it == entity) {
            entities.erase(it);
            return;
        }
    }
}

void Match::add(Entity* thing) {
    thing->spawnId = spawnIds++;
    entities.push_back(thing);
}

int Match::numRand(int min, int max) { return min + map.random.pick(max - min + 1); }

int Match::classCode(const Player* hero) { return hero->startClass; }

// The number of draws varies, since the second class is drawn again until it differs from the
// first. selectPlayers and heroClassesFor both come here, so a seed gives them the same pair.
void Match::drawClasses(Random& random, int classes[2]) {
    const auto pick = [&random] { return Player::kWarrior + random.pick(Player::kRogue - Player::kWarrior + 1); };
    classes[0] = pick();
    classes[1] = pick();
    while (classes[1] == classes[0]) classes[1] = pick();
}

// Builds a full Map so that the generator stands where it does when the constructor reaches
// selectPlayers.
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

// A distance of exactly 360 still counts as too near. Nothing is drawn to replace what goes, so a
// game starts with at most 40 monsters, 40 items and 100 pieces of gold.
void Match::clearStartZone() {
    const Vector2D hero1 = players[0]->position;
    const Vector2D hero2 = players[1]->position;
    for (size_t i = 0; i < entities.size();) {
        Entity* entity = entities[i];
        const bool hero = entity == players[0] || entity == players[1];
        if (!hero && (entity->position.distanceTo(hero1) <= kStartZone ||
                      entity->position.distanceTo(hero2) <= kStartZone)) {
            entities.erase(entities.begin() + i);
            // A plain delete will do, because no item has been picked up yet and no slot can hold
            // it.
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
    // An item that was in a slot before the input and is in none now leaves the list. Only
    // addresses are compared, since the object may already be gone.
    for (const Item* item : held)
        if (item && !holds(hero, item)) forget(item);

    if (hero->usedItem) {
        ParticleSystem* effect = hero->usedItem->getUseParticles(map.random);
        if (effect) particleSystems.push_back(effect);
        // The sounds live in the item, so they are taken before it is deleted.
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

// Health is asked first, so a hero who falls on the very step the clock runs out makes it a fall.
Replay::Ending Match::ending() const {
    return players[0]->health <= 0 || players[1]->health <= 0 ? Replay::kFell : Replay::kClock;
}

// If both heroes fell in the same step, only the first gets the burst, and the sound is added
// once.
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
    // With time left, a death gets the 2-second pause. With the clock at 0 the timer starts at 0,
    // so the next step takes it below zero and sets pauseOver.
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
            // Killed this step by a blow from earlier in the list: its cry and kill still sound.
            collectSounds(entity);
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

    for (Entity* attack : spawned) add(attack);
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
        // Most things are items, none of whose kinds has a digest of its own.
        if (entity->type == Entity::kItem) static_cast<const Item*>(entity)->Item::hashInto(hash);
        else entity->hashInto(hash);
    }
    hash.add(static_cast<int>(particleSystems.size()));
    for (const ParticleSystem* system : particleSystems) {
        hash.makeRoom();
        system->hashInto(hash);
    }
    return hash.result();
}
