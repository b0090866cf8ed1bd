#include "monsters/Minotaur.h"

#include "world/StateHash.h"
#include "world/Map.h"
#include "heroes/Player.h"

ALLEGRO_BITMAP* Minotaur::minotaur = nullptr;
ALLEGRO_SAMPLE* Minotaur::sound = nullptr;

namespace {
constexpr int kHealth = 100;
constexpr int kDamage = 25;
constexpr int kSpeed = 192;
constexpr int kBounty = 2;
constexpr int kDeathCell = 1;
constexpr double kSightRange = 360.0;
constexpr double kChargeFactor = 1.75;
constexpr double kColumnChargeTime = 2.0;
constexpr double kRowChargeTime = 3.0;
constexpr double kStunTime = 1.0;
}  // namespace

Minotaur::Minotaur() : chargeDirection(0, 0) {
    setNumbers(kHealth, kDamage, kSpeed, Player::kWarrior, kBounty);
    sightRange = kSightRange;
}

void Minotaur::render(const Camera& camera) { renderSheet(camera, minotaur, "resources/graphics/minotaur-frames.png"); }

ParticleSystem* Minotaur::getDeathParticles(Random& random) { return deathBurst(random, kDeathCell); }

void Minotaur::playSound() { playKindSound(sound, "resources/sound/minotaur.wav"); }

void Minotaur::artificialIntelligence(double dt, Map* map, const EntityList& entities) {
    // A decision also ends a charge or a stun.
    if (stateTimer <= 0) decideIdleOrWander(map->random, false);
    for (Entity* e : entities) {
        // The heroes lead the list: nothing after the first non-hero is one.
        if (e->type != kHero) break;
        // Once charging, the rest of the list is not looked at.
        if (!(position.distanceTo(e->position) < sightRange && state != CHARGE)) continue;
        target = e;
        const Vector2D& hero = e->position;
        if (position.x - width < hero.x && hero.x < position.x + width) {
            state = CHARGE;
            stateTimer = kColumnChargeTime;
            chargeDirection = Vector2D(0, hero.y > position.y ? 1 : -1);
        } else if (position.y - height < hero.y && hero.y < position.y + height) {
            state = CHARGE;
            stateTimer = kRowChargeTime;
            chargeDirection = Vector2D(hero.x > position.x ? 1 : -1, 0);
        }
    }
    if (state != CHARGE) {
        act(dt, map);
        return;
    }
    // The charge runs on base speed: being slowed does not slow it.
    if (moveBy(chargeDirection.mult(kChargeFactor * baseSpeed * dt), map)) {
        chargeDirection = Vector2D(0, 0);
        stateTimer = kStunTime;
    }
    stateTimer -= dt;
}

void Minotaur::hashInto(StateHash& hash) const {
    Monster::hashInto(hash);
    hash.add(chargeDirection);
}
