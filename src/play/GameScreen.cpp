#include "play/GameScreen.h"

#include <allegro5/allegro_primitives.h>

#include <cstdio>
#include <string>

#include "engine/Assets.h"
#include "engine/Engine.h"
#include "engine/Random.h"
#include "engine/ScreenId.h"
#include "engine/Sound.h"
#include "engine/Window.h"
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
#include "world/Map.h"

namespace Game {

ALLEGRO_SAMPLE* GameScreen::clock = nullptr;
ALLEGRO_SAMPLE* GameScreen::death = nullptr;

namespace {

const char* const kHudPath = "resources/graphics/playerhud.png";
const char* const kDarknessPath = "resources/graphics/darkness.png";
const char* const kClockSoundPath = "resources/sound/clock.wav";
const char* const kDeathSoundPath = "resources/sound/death.wav";
constexpr int kClockFontSize = 50;
constexpr int kHudFontSize = 16;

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

// The darkness image's top-left quarter is stretched over the whole screen.
constexpr int kDarknessWidth = 640;
constexpr int kDarknessHeight = 360;

constexpr int kClockY = 20;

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

// HUD geometry. Hero 2's side mirrors hero 1's.
constexpr int kFrameWidth = 184;
constexpr int kFrameHeight = 120;
constexpr int kFrameY = 20;
constexpr int kOneSlotRow = 120;
constexpr int kGoldY = 116;
constexpr int kNameY = 20;
constexpr int kBarTop = 46;
constexpr int kBarBottom = 62;
constexpr double kBarLength = 116.0;
constexpr int kSlotSpacing = 64;
constexpr int kSlotY = 76;
constexpr int kSlotSize = 48;
constexpr unsigned char kSlotBacking[3] = {28, 24, 38};
constexpr int kPortraitY = 20;

struct HudSide {
    int goldX;
    int nameX;
    int nameAlign;
    // The bars start here and grow by `barGrows` (+1 rightward, -1 leftward).
    int barAnchor;
    int barGrows;
    int slotX;
    int frameX;
    int atlasX;
    int portraitX;
};

const HudSide kHudSides[2] = {
    {45, 76, ALLEGRO_ALIGN_LEFT, 78, 1, 80, 20, 0, 20},
    {1235, 1204, ALLEGRO_ALIGN_RIGHT, 1202, -1, 1086, 1076, 184, 1212},
};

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
    // The fonts and the two pictures are this screen's own.
    if (clockFont) al_destroy_font(clockFont);
    if (hudFont) al_destroy_font(hudFont);
    if (playerHud) al_destroy_bitmap(playerHud);
    if (darkness) al_destroy_bitmap(darkness);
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
    map = new Map();
    ended = false;
    endTimer = 0.0;
    selectPlayers();
    selectMonsters();
    selectItems();
    clearStartZone();
    // The first frame is drawn before the first update: it must show the heroes already.
    centreView();
    timeLeft = kGameSeconds;
    lastClockSecond = kNoClockSecond;
    Sound::playLooping(engine->music);
    Assets::load(playerHud, kHudPath);
    Assets::load(darkness, kDarknessPath);
}

void GameScreen::stop(Engine*) { Sound::stopAll(); }

void GameScreen::selectPlayers() {
    const int k1 = numRand(Player::kWarrior, Player::kRogue);
    int k2 = numRand(Player::kWarrior, Player::kRogue);
    while (k2 == k1) k2 = numRand(Player::kWarrior, Player::kRogue);
    players[0] = newHero(k1);
    players[1] = newHero(k2);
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
    if (ended) return;
    if (event->type != ALLEGRO_EVENT_KEY_DOWN && event->type != ALLEGRO_EVENT_KEY_UP) return;
    const KeyLayout::Binding binding = keys.lookup(event->type, event->keyboard.keycode);
    if (binding.target == KeyLayout::kNothing) return;
    if (binding.target == KeyLayout::kLeaveToTitle) {
        engine->jumpScreen(kTitleScreen);
        return;
    }
    // Kept: a swap of heroes during the input must not redirect what follows.
    Player* hero = players[binding.target == KeyLayout::kHero1 ? 0 : 1];
    if (!isItemInput(binding.event)) {
        hero->inputEvent(binding.event, map, entities, players);
        return;
    }

    // A use destroys the item in the slot. Picked up this tick, it can still be in
    // the list until the next walk reaches it, so the list must let go of it.
    Item* held[Player::kMaxSlots];
    for (int i = 0; i < Player::kMaxSlots; ++i) held[i] = hero->slotItem[i];
    hero->inputEvent(binding.event, map, entities, players);
    for (const Item* item : held)
        if (item && !holds(hero, item)) forget(item);

    if (hero->usedItem) {
        ParticleSystem* effect = hero->usedItem->getUseParticles();
        if (effect) particleSystems.push_back(effect);
        delete hero->usedItem;
        hero->usedItem = nullptr;
    }
}

void GameScreen::releaseHeld(Engine*) {
    static const InputEvent kReleases[] = {UP_RELEASED, DOWN_RELEASED, LEFT_RELEASED, RIGHT_RELEASED};
    for (Player* hero : players)
        if (hero)
            for (InputEvent release : kReleases) hero->inputEvent(release, map, entities, players);
}

void GameScreen::centreView() const {
    const Vector2D& p1 = players[0]->position;
    const Vector2D& p2 = players[1]->position;
    Window::getInstance()->position = Vector2D((p1.x + p2.x) * 0.5, (p1.y + p2.y) * 0.5);
}

void GameScreen::endGame(Engine* engine) {
    Sound::stopAll();
    engine->finalScore = players[0]->gold + players[1]->gold;
    engine->player1Class = classCode(players[0]);
    engine->player2Class = classCode(players[1]);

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
}

void GameScreen::update(Engine* engine, double dt) {
    if (ended) {
        endTimer -= dt;
        if (endTimer < 0.0) {
            endTimer = 0.0;
            engine->jumpScreen(kGameOverScreen);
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
    map->render();
    const BoundingBox view = Window::getInstance()->getBounds();
    for (Entity* entity : entities)
        if (mayShow(*entity, view)) entity->render(alpha);
    for (ParticleSystem* system : particleSystems) system->render(alpha);

    Assets::load(clockFont, Assets::kFontPath, kClockFontSize);
    Assets::load(hudFont, Assets::kFontPath, kHudFontSize);

    if (darkness) {
        const Window* window = Window::getInstance();
        al_draw_tinted_scaled_bitmap(darkness, al_map_rgb(255, 255, 255), 0, 0, kDarknessWidth, kDarknessHeight, 0,
                                     0, window->getWidth(), window->getHeight(), 0);
    }
    drawClock();
    drawPlayerHud();
}

void GameScreen::drawClock() {
    if (!clockFont) return;
    char text[16];
    std::snprintf(text, sizeof text, "%d", static_cast<int>(timeLeft));
    al_draw_text(clockFont, al_map_rgb(255, 255, 255), Window::getInstance()->getWidth() / 2, kClockY,
                 ALLEGRO_ALIGN_CENTRE, text);
}

void GameScreen::drawPlayerHud() {
    drawHud(players[0], 0);
    drawHud(players[1], 1);
}

void GameScreen::drawHud(Player* hero, int side) {
    const HudSide& at = kHudSides[side];
    const ALLEGRO_COLOR white = al_map_rgb(255, 255, 255);

    if (hudFont) {
        char gold[16];
        std::snprintf(gold, sizeof gold, "%d", hero->gold);
        al_draw_text(hudFont, white, at.goldX, kGoldY, ALLEGRO_ALIGN_CENTRE, gold);
        al_draw_text(hudFont, white, at.nameX, kNameY, at.nameAlign, hero->getName().c_str());
    }

    // The trailing bar shows white where health was lost a moment ago.
    const int shown = static_cast<int>(hero->shownHealth / hero->maxHealth * kBarLength);
    const int current = static_cast<int>(static_cast<double>(hero->health) / hero->maxHealth * kBarLength);
    al_draw_filled_rectangle(at.barAnchor, kBarTop, at.barAnchor + at.barGrows * shown, kBarBottom, white);
    al_draw_filled_rectangle(at.barAnchor, kBarTop, at.barAnchor + at.barGrows * current, kBarBottom,
                             al_map_rgb(255, 0, 0));

    // A dark backing under every slot: an empty one must not look through onto the
    // maze, where a monster or gold behind it would pass for a held item.
    const ALLEGRO_COLOR backing = al_map_rgb(kSlotBacking[0], kSlotBacking[1], kSlotBacking[2]);
    for (int i = 0; i < hero->slotCount; ++i) {
        const int x = at.slotX + kSlotSpacing * i;
        al_draw_filled_rectangle(x, kSlotY, x + kSlotSize, kSlotY + kSlotSize, backing);
        if (hero->slotItem[i]) hero->slotItem[i]->renderScreen(x, kSlotY);
    }

    if (playerHud) {
        const int row = hero->slotCount == 2 ? 0 : kOneSlotRow;
        al_draw_tinted_scaled_bitmap(playerHud, white, at.atlasX, row, kFrameWidth, kFrameHeight, at.frameX, kFrameY,
                                     kFrameWidth, kFrameHeight, 0);
    }
    hero->renderScreen(at.portraitX, kPortraitY);
}

}  // namespace Game
