#include "play/GameScreen.h"

#include <cstdio>
#include <string>

#include "display/Window.h"
#include "engine/Assets.h"
#include "engine/Engine.h"
#include "engine/ScreenId.h"
#include "engine/Sound.h"
#include "heroes/Mage.h"
#include "heroes/Player.h"
#include "heroes/Rogue.h"
#include "heroes/Warrior.h"
#include "input/Command.h"
#include "input/Controls.h"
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
#include "play/Bedrock.h"
#include "play/HeroMarkers.h"
#include "replay/ReplayPlayback.h"
#include "replay/ReplayRecorder.h"
#include "world/Map.h"
#include "world/Random.h"

namespace Game {

ALLEGRO_SAMPLE* GameScreen::clock = nullptr;
ALLEGRO_SAMPLE* GameScreen::death = nullptr;
ALLEGRO_SAMPLE* GameScreen::timeUp = nullptr;

namespace {

const char* const kClockSoundPath = "resources/sound/clock.wav";
const char* const kDeathSoundPath = "resources/sound/death.wav";
const char* const kTimeUpSoundPath = "resources/sound/timeup.wav";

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

// Beyond its own box a monster draws at most its weakness icons, half a box above it;
// a whole cell of room covers that with some to spare.
constexpr double kDrawnMargin = Map::kCellSize;

// Monsters and items draw only around their own position, so those far from the view
// show nothing and are skipped. Heroes and attacks are always drawn: a sword swing
// draws at its hero, not at its own position.
bool mayShow(const Entity& entity, const BoundingBox& view) {
    if (entity.type != Entity::kMonster && entity.type != Entity::kItem) return true;
    const double reachX = entity.width / 2 + kDrawnMargin;
    const double reachY = entity.height / 2 + kDrawnMargin;
    return entity.position.x + reachX > view.getMinX() && entity.position.x - reachX < view.getMaxX() &&
           entity.position.y + reachY > view.getMinY() && entity.position.y - reachY < view.getMaxY();
}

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

bool holds(const Player* hero, const Item* item) {
    for (const Item* held : hero->slotItem)
        if (held == item) return true;
    return false;
}

}  // namespace

GameScreen::~GameScreen() {
    releaseGame();
}

int GameScreen::numRand(int min, int max) {
    return min + Random::pick(max - min + 1);
}

int GameScreen::classCode(Player* hero) {
    const std::string name = hero->getName();
    if (name == "Warrior") return Player::kWarrior;
    if (name == "Rogue") return Player::kRogue;
    if (name == "Mage") return Player::kMage;
    return Player::kWarrior;
}

void GameScreen::releaseGame() {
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
    delete map;
    map = nullptr;
}

void GameScreen::discard(Entity* entity) const {
    if (entity == players[0] || entity == players[1]) return;
    const Item* item = dynamic_cast<const Item*>(entity);
    // Taken gold is gone for good; any other taken item sits in a slot.
    if (item && item->kind != Item::kGold && item->pickedUp) return;
    delete entity;
}

void GameScreen::forget(const Entity* entity) {
    for (auto it = entities.begin(); it != entities.end(); ++it) {
        if (*it == entity) {
            entities.erase(it);
            return;
        }
    }
}

void GameScreen::start(Engine* engine) {
    releaseGame();
    // The seed is the whole of a game's chance: a recorded game passes its own.
    const unsigned seed = playback ? playback->replay().seed : newSeed();
    map = new Map(seed);
    ended = false;
    endTimer = 0.0;
    step = 0;
    selectPlayers();
    selectMonsters();
    selectItems();
    clearStartZone();
    // The first frame is drawn before the first update: it must show the heroes already.
    centreView();
    timeLeft = kGameSeconds;
    lastClockSecond = kNoClockSecond;
    if (playback) playback->rewind();
    else if (recorder) recorder->begin(seed, classCode(players[0]), classCode(players[1]));
    Sound::playLooping(engine->music);
    hud.loadPictures();
}

void GameScreen::stop(Engine*) {
    Sound::stopAll();
    // Ended with both heroes standing: the clock ran out. Its sting rings on over the next screen.
    if (ended && players[0] && players[0]->health > 0 && players[1]->health > 0) Sound::play(timeUp, kTimeUpSoundPath);
    playback = nullptr;
}

void GameScreen::exitTo(Engine* engine, int screen) { engine->jumpScreen(screen); }

void GameScreen::drawClasses(int classes[2]) {
    classes[0] = numRand(Player::kWarrior, Player::kRogue);
    classes[1] = numRand(Player::kWarrior, Player::kRogue);
    while (classes[1] == classes[0]) classes[1] = numRand(Player::kWarrior, Player::kRogue);
}

void GameScreen::heroClassesFor(unsigned seed, int classes[2]) {
    const Map map(seed);
    drawClasses(classes);
}

void GameScreen::selectPlayers() {
    int classes[2];
    drawClasses(classes);
    players[0] = newHero(classes[0]);
    players[1] = newHero(classes[1]);
    map->positionInside(players[0]);
    players[1]->position = players[0]->position;
    entities.push_back(players[0]);
    entities.push_back(players[1]);
}

void GameScreen::selectMonsters() {
    for (int i = 0; i < kMonsters; ++i) {
        Entity* monster = newMonster(numRand(0, kLastMonsterKind));
        map->positionInside(monster);
        entities.push_back(monster);
    }
}

void GameScreen::selectItems() {
    for (int i = 0; i < kItems; ++i) {
        Entity* item = Item::create(numRand(Item::kAmulet, Item::kPotionChange));
        map->positionInside(item);
        entities.push_back(item);
    }
    for (int i = 0; i < kGoldPieces; ++i) {
        Entity* gold = new Gold();
        map->positionInside(gold);
        entities.push_back(gold);
    }
}

void GameScreen::clearStartZone() {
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

void GameScreen::handleEvents(Engine* engine, ALLEGRO_EVENT* event) {
    const Controls::Commands& commands = engine->controls.read(*event, &keys);
    if (ended) return;
    for (const Command& command : commands) {
        // A replayed game plays itself; Escape or Back still leaves it.
        if (playback) {
            if (command.kind == Command::kBack) {
                exitTo(engine, kTitleScreen);
                return;
            }
            continue;
        }
        if (command.kind == Command::kBack) {
            leaveToTitle(engine);
            return;
        }
        if (command.kind == Command::kHero) give(command.player, command.hero);
    }
}

void GameScreen::give(int heroIndex, InputEvent event) {
    if (recorder && !playback) recorder->input(step, heroIndex, event);
    // Kept: a swap of heroes during the input must not redirect what follows.
    Player* hero = players[heroIndex];
    if (!isItemInput(event)) {
        hero->inputEvent(event, map, entities, players);
        return;
    }

    // A use destroys the item in the slot. Picked up this tick, it can still be in
    // the list until the next walk reaches it, so the list must let go of it.
    Item* held[Player::kMaxSlots];
    for (int i = 0; i < Player::kMaxSlots; ++i) held[i] = hero->slotItem[i];
    hero->inputEvent(event, map, entities, players);
    for (const Item* item : held)
        if (item && !holds(hero, item)) forget(item);

    if (hero->usedItem) {
        ParticleSystem* effect = hero->usedItem->getUseParticles();
        if (effect) particleSystems.push_back(effect);
        delete hero->usedItem;
        hero->usedItem = nullptr;
    }
}

void GameScreen::releaseHeld(Engine* engine) {
    const Controls::Commands& releases = engine->controls.releaseAll();
    // A replay's heroes hold what the recording says, not what this keyboard holds.
    if (playback) return;
    // Through give, so a recording keeps the releases too.
    for (const Command& command : releases)
        if (command.kind == Command::kHero && players[command.player]) give(command.player, command.hero);
}

void GameScreen::programEnds(Engine*) {
    // A game cut short by closing the program is still the last game played.
    if (!ended && recorder && !playback && players[0]) recorder->finish(result(Replay::kLeft));
}

void GameScreen::centreView() const {
    const Vector2D& p1 = players[0]->position;
    const Vector2D& p2 = players[1]->position;
    Window::getInstance()->position = Vector2D((p1.x + p2.x) * 0.5, (p1.y + p2.y) * 0.5);
}

bool GameScreen::feedReplay(Engine* engine) {
    Replay::Input input;
    while (playback->next(step, input)) give(input.hero, input.event);
    if (!playback->leavesAt(step)) return true;
    leaveToTitle(engine);
    return false;
}

void GameScreen::leaveToTitle(Engine* engine) {
    const Replay::End end = result(Replay::kLeft);
    if (playback) playback->check(end);
    else if (recorder) recorder->finish(end);
    exitTo(engine, kTitleScreen);
}

Replay::End GameScreen::result(Replay::Ending how) const {
    Replay::End end;
    end.step = step;
    end.how = how;
    for (int i = 0; i < 2; ++i) {
        end.gold[i] = players[i]->gold;
        end.health[i] = players[i]->health;
    }
    return end;
}

void GameScreen::endGame(Engine* engine) {
    Sound::stopAll();
    engine->finalScore = players[0]->gold + players[1]->gold;
    engine->player1Class = classCode(players[0]);
    engine->player2Class = classCode(players[1]);
    engine->resultReplayed = playback != nullptr;

    Player* fallen = nullptr;
    if (players[0]->health <= 0) fallen = players[0];
    else if (players[1]->health <= 0) fallen = players[1];
    if (fallen) {
        Particle* speck = new Particle(kDeathCell, kParticleSize, kParticleSize, kDeathEmitInterval, kDeathStartAlpha,
                                       kDeathEndAlpha, kDeathLifetime);
        particleSystems.push_back(new ParticleSystem(speck, BURST, Vector2D(fallen->position), kDeathSpeed,
                                                     kDeathAcceleration, kDeathDuration));
        Sound::play(death, kDeathSoundPath);
    }
    endTimer = timeLeft > 0.0 ? kDeathPause : 0.0;
    ended = true;

    const Replay::End end = result(fallen ? Replay::kFell : Replay::kClock);
    if (playback) playback->check(end);
    else if (recorder) recorder->finish(end);
}

void GameScreen::update(Engine* engine, double dt) {
    if (playback && !ended && !feedReplay(engine)) return;
    ++step;
    if (ended) {
        endTimer -= dt;
        if (endTimer < 0.0) {
            endTimer = 0.0;
            exitTo(engine, kGameOverScreen);
        }
    } else {
        timeLeft -= dt;
        const int second = static_cast<int>(timeLeft);
        if (second <= kClockTickFrom && second != lastClockSecond) {
            lastClockSecond = second;
            Sound::play(clock, kClockSoundPath);
        }
        if (timeLeft < 0.0) timeLeft = 0.0;
        if (timeLeft <= 0.0 || players[0]->health <= 0 || players[1]->health <= 0) endGame(engine);
    }

    for (size_t i = 0; i < entities.size();) {
        Entity* entity = entities[i];
        if (entity->isDead()) {
            ParticleSystem* remains = entity->getDeathParticles();
            if (remains) particleSystems.push_back(remains);
            entities.erase(entities.begin() + i);
            discard(entity);
            continue;
        }
        if (!ended) {
            entity->update(dt, map, entities);
            for (Player* hero : players) {
                if (entity == hero && hero->pendingAttack) {
                    spawned.push_back(hero->pendingAttack);
                    hero->pendingAttack = nullptr;
                }
            }
        }
        ++i;
    }

    centreView();

    for (size_t i = 0; i < particleSystems.size();) {
        ParticleSystem* system = particleSystems[i];
        if (system->isDead()) {
            particleSystems.erase(particleSystems.begin() + i);
            delete system;
            continue;
        }
        system->update(dt);
        ++i;
    }

    entities.insert(entities.end(), spawned.begin(), spawned.end());
    spawned.clear();
}

void GameScreen::render(Engine*, double alpha) {
    al_clear_to_color(al_map_rgb(0, 0, 0));
    const BoundingBox view = Window::getInstance()->getBounds();
    Bedrock::draw(map->tint, view);
    map->render();
    for (Entity* entity : entities)
        if (mayShow(*entity, view)) entity->render(alpha);
    for (ParticleSystem* system : particleSystems) system->render(alpha);
    HeroMarkers::drawBeside(players[0]->position, players[1]->position, view);

    const Window* window = Window::getInstance();
    hud.draw(players, timeLeft, window->getWidth(), window->getHeight());
}

}  // namespace Game
