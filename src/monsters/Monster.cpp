/*
 * Drives the shared life of monsters, one update per tick: timers run down, speed is worked out
 * afresh, artificialIntelligence decides and moves, and then contact is tested at the new
 * position. By default a decision sets state and stateTimer, detectHeroes overrides them when a
 * hero is in sight, and act carries out the result through moveBy. Drawing reads the same state
 * and timers to choose a frame and the hit flash. hashInto feeds the fields that steer all this
 * into a StateHash.
 */
#include "monsters/Monster.h"

#include "world/StateHash.h"
#include "world/Map.h"
#include "world/Camera.h"
#include "engine/Assets.h"
#include "heroes/Player.h"
#include "particles/Particle.h"
#include "particles/ParticleSystem.h"
#include "world/Random.h"

// Read in pairs with dyMoster: index 1 is (-1, 0), left, and index 3 is (0, -1), up. Reordering
// either table breaks the odd-index rule of decideIdleOrWander.
const int Monster::dxMoster[8] = {-1, -1, -1, 0, 1, 1, 1, 0};
const int Monster::dyMoster[8] = {1, 0, -1, -1, -1, 0, 1, 1};
ALLEGRO_BITMAP* Monster::weaknessImg = nullptr;
ALLEGRO_SAMPLE* Monster::killSound = nullptr;

namespace {
constexpr double kHeroHurtTime = 1.0;
constexpr double kSlowFactor = 0.5;
// A hit flash of 0.5 s fades from full opacity to none.
constexpr double kOverlayFade = 2.0;
constexpr int kIconSize = 16;
constexpr int kIconCount = 3;
constexpr int kAxisDirections = 4;
// World pixels walked per frame of the walk, and the fewest steps a frame shows.
constexpr int kStridePixels = 24;
constexpr int kFewestStepsPerFrame = 3;
constexpr int kStepsPerSecond = 60;
// Also the walk's frame length when speed is 0, which avoids a division by zero.
constexpr int kBreathSteps = 40;

constexpr double kBurstSpeed = 100.0;
constexpr int kParticleSize = 32;
constexpr double kParticleInterval = 0.05;
constexpr double kParticleStartAlpha = 1.0;
constexpr double kParticleEndAlpha = 0.0;
constexpr double kParticleLifetime = 1.0;
}  // namespace

Monster::Monster() {
    type = kMonster;
    flip = 0;
    width = kSize;
    height = kSize;
}

// Sets speed too, so it is valid before the first update.
void Monster::setNumbers(int health, int damage, int baseSpeed, int weakness, int bounty) {
    this->health = health;
    this->damage = damage;
    this->baseSpeed = baseSpeed;
    speed = baseSpeed;
    this->weakness = weakness;
    width = kSize;
    height = kSize;
    this->bounty = bounty;
}

void Monster::update(double dt, Map* map, const EntityList& entities) {
    hurtTimer -= dt;
    if (hurtTimer < 0) hurtTimer = 0;
    // Worked out from baseSpeed each tick, so a slow never compounds: 192 gives 96 in each slowed
    // tick, then 192 again.
    speed = baseSpeed;
    if (slowTimer > 0) {
        slowTimer -= dt;
        if (slowTimer <= 0) slowTimer = 0;
        // Still halved in the tick the slow runs out.
        speed = static_cast<int>(kSlowFactor * baseSpeed);
    }
    artificialIntelligence(dt, map, entities);
    // Contact hurts heroes only; the first hero of the list touching it takes the blow.
    Entity* other = heroTouching(entities);
    if (other) collisionWith(other);
}

// The type check must come first, as the static_cast to Player is valid only for heroes. Health
// stops at 0: a hero with 10 left who takes 25 ends at 0, not -15.
void Monster::collisionWith(Entity* other) {
    if (other->type != kHero) return;
    Player* hero = static_cast<Player*>(other);
    // The hero's own immunity limits contact damage to once a second, whatever touches it.
    if (hero->hurtTimer > 0) return;
    hero->playHurtSound();
    hero->health -= damage;
    if (hero->health < 0) hero->health = 0;
    hero->hurtTimer = kHeroHurtTime;
}

bool Monster::isDead() { return health <= 0; }

void Monster::artificialIntelligence(double dt, Map* map, const EntityList& entities) {
    // Must run before detectHeroes, whose CHASE or ATTACK would otherwise be overwritten by the
    // new decision.
    if (stateTimer <= 0) decideIdleOrWander(map->random, false);
    detectHeroes(entities);
    act(dt, map);
}

void Monster::decideIdleOrWander(Random& random, bool axesOnly) {
    // Relies on IDLE being 0 and WANDER 1 in MonsterState.
    state = static_cast<MonsterState>(random.pick(2));
    stateTimer = kIdleTime;
    if (state != WANDER) return;
    stateTimer = kWanderTime;
    // Odd indices are the four axis directions.
    const int i = axesOnly ? 2 * random.pick(kAxisDirections) + 1 : random.pick(kDirections);
    headAlong(dxMoster[i], dyMoster[i]);
}

void Monster::headAlong(int stepX, int stepY) {
    dx = stepX;
    dy = stepY;
    // The sheet's frames face left, so walking right needs the mirror flag.
    if (dx > 0) flip = ALLEGRO_FLIP_HORIZONTAL;
    if (dx < 0) flip = 0;
}

void Monster::detectHeroes(const EntityList& entities) {
    for (Entity* e : entities) {
        // The heroes lead the list: nothing after the first non-hero is one.
        if (e->type != kHero) break;
        const double d = position.distanceTo(e->position);
        if (d < sightRange) {
            // A fresh decision every tick, overridden here while a hero is in sight.
            stateTimer = 0;
            // Set anew for each hero in sight, so the last one decides alone: a first hero at
            // distance 30 gives ATTACK, a second at 150 turns it back to CHASE.
            state = CHASE;
            target = e;
            if (d < attackRange) state = ATTACK;
        }
    }
}

void Monster::act(double dt, Map* map) {
    switch (state) {
    case IDLE:
        stateTimer -= dt;
        break;
    case WANDER:
        moveBy(wanderStep(dt), map);
        stateTimer -= dt;
        break;
    // Needs a target; detectHeroes sets one together with this state.
    case CHASE:
        // Straight at the hero, no path finding: a wall in between is pressed into.
        moveBy(target->position.add(position.mult(-1)).normalize().mult(speed * dt), map);
        break;
    // No movement here: an attacker's damage comes from the contact test in update, and a charge
    // is moved by its own kind.
    case ATTACK:
    case CHARGE:
        break;
    }
}

Vector2D Monster::wanderStep(double dt) const { return Vector2D(dx, dy).mult(speed * dt); }

bool Monster::moveBy(const Vector2D& v, Map* map) {
    bool pushed = false;
    // Each axis is moved and tested alone, so a monster pressed against a wall still slides along
    // it.
    position.x += v.x;
    BoundingBox box = hasMapCollision(map);
    if (box.getMaxX() - box.getMinX() > 0) {
        // Standing still on an axis counts as coming from the far side.
        position.x = pushedOut(position.x, width / 2, box.getMinX(), box.getMaxX(), v.x > 0);
        pushed = true;
    }
    position.y += v.y;
    // Tested after x is corrected, or the same wall could be taken for a hit on y as well.
    box = hasMapCollision(map);
    if (box.getMaxY() - box.getMinY() > 0) {
        position.y = pushedOut(position.y, height / 2, box.getMinY(), box.getMaxY(), v.y > 0);
        pushed = true;
    }
    return pushed;
}

int Monster::frameColumn(int step) const {
    // The spawnId offset keeps monsters from stepping in unison.
    const int phase = step + spawnId * 7;
    if (state == WANDER || state == CHASE || state == CHARGE) {
        const int pace = speed < 0 ? -speed : speed;
        // Whole steps: 24 * 60 / 192 gives 7. With phase 114 that is 114 / 7 = 16, and 16 % 4 = 0,
        // so column 2.
        int stepsPerFrame = pace > 0 ? kStridePixels * kStepsPerSecond / pace : kBreathSteps;
        if (stepsPerFrame < kFewestStepsPerFrame) stepsPerFrame = kFewestStepsPerFrame;
        return kWalkColumn + phase / stepsPerFrame % kWalkFrames;
    }
    return kBreathColumn + phase / kBreathSteps % 2;
}

void Monster::renderSheet(const Camera& camera, ALLEGRO_BITMAP*& sheet, const char* path) {
    if (ALLEGRO_BITMAP* bitmap = Assets::load(sheet, path)) {
        const Vector2D s = camera.toScreen(position);
        // position is the sprite's centre; the draw call wants its top left corner.
        const double left = s.x - width / 2;
        const double top = s.y - height / 2;
        const double column = frameColumn(camera.step) * width;
        al_draw_tinted_scaled_bitmap(bitmap, al_map_rgb(255, 255, 255), column, 0, width, height, left, top, width,
                                     height, flip);
        // A hurtTimer of 0.25 gives alpha 0.5. The overlay is the same column in the sheet's
        // second row.
        const double overlayAlpha = kOverlayFade * hurtTimer;
        if (overlayAlpha > 0) {
            al_draw_tinted_scaled_bitmap(bitmap, al_map_rgba_f(1, 1, 1, overlayAlpha), column, height, width, height,
                                         left, top, width, height, flip);
        }
    }
    renderWeakness(camera);
}

void Monster::renderWeakness(const Camera& camera) {
    ALLEGRO_BITMAP* icons = Assets::load(weaknessImg, "resources/graphics/weakness.png");
    if (!icons) return;
    const Vector2D s = camera.toScreen(position);
    const ALLEGRO_COLOR opaque = al_map_rgba_f(1, 1, 1, 1);
    // weakness doubles as the icon's index in the strip: 1 starts at x = 16. kAnyHero is -1 and
    // has no cell, so the whole 48-pixel strip is drawn, centred.
    if (weakness != kAnyHero) {
        al_draw_tinted_scaled_bitmap(icons, opaque, kIconSize * weakness, 0, kIconSize, kIconSize,
                                     s.x - kIconSize / 2, s.y - height, kIconSize, kIconSize, 0);
    } else {
        const int stripWidth = kIconCount * kIconSize;
        al_draw_tinted_scaled_bitmap(icons, opaque, 0, 0, stripWidth, kIconSize, s.x - stripWidth / 2, s.y - height,
                                     stripWidth, kIconSize, 0);
    }
}

void Monster::playKindSound(ALLEGRO_SAMPLE*& sound, const char* path) { makeSound(sound, path); }

void Monster::playKillSound() { makeSound(killSound, "resources/sound/kill.wav"); }

// The caller receives a newly allocated system, and the prototype goes to that system without
// being deleted here.
ParticleSystem* Monster::deathBurst(Random& random, int cell, double acceleration, double duration) const {
    Particle* prototype = new Particle(random, cell, kParticleSize, kParticleSize, kParticleInterval, kParticleStartAlpha,
                                       kParticleEndAlpha, kParticleLifetime);
    return new ParticleSystem(prototype, BURST, position, kBurstSpeed, acceleration, duration);
}

void Monster::hashInto(StateHash& hash) const {
    Entity::hashInto(hash);
    hash.add(health, damage);
    hash.add(baseSpeed, speed);
    // target goes in as a link code, since a raw address would differ between two machines running
    // the same game.
    hash.add(bounty, hash.linkCode(target));
    hash.add(dx, dy);
    hash.add(weakness, static_cast<int>(state));
    hash.add(sightRange);
    hash.add(attackRange);
    hash.add(slowTimer);
    hash.add(stateTimer);
    hash.add(hurtTimer);
}
