#include "heroes/Strike.h"

#include "heroes/Player.h"
#include "monsters/Monster.h"

namespace {
// Seconds a touched monster walks at half speed.
constexpr double kSlowTime = 1.0;
// Seconds a hurt monster ignores further blows.
constexpr double kHurtTime = 0.5;
}  // namespace

void Strike::land(Player& owner, int damage, Entity* other) {
    if (!other || other->type != Entity::kMonster) return;
    Monster* monster = static_cast<Monster*>(other);
    // Every touch slows, even one that does no harm.
    monster->slowTimer = kSlowTime;
    if (monster->weakness != Monster::kAnyHero && monster->weakness != owner.classId) {
        owner.playMissSound();
        return;
    }
    if (monster->hurtTimer > 0) return;
    monster->playSound();
    monster->health -= damage;
    if (monster->health <= 0) {
        monster->health = 0;
        monster->playKillSound();
        owner.gold += monster->bounty;
    }
    monster->hurtTimer = kHurtTime;
}
