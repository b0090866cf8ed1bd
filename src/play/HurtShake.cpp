#include "play/HurtShake.h"

#include "heroes/Player.h"

namespace {

// A blow sets a hero's hurt state to this and it runs down a step at a time.
constexpr double kHurtSeconds = 1.0;
constexpr double kStepsPerSecond = 60.0;

// Two screen pixels are one art pixel: the shake keeps the picture on its grid.
struct Jolt {
    int x, y;
};
constexpr Jolt kJolts[HurtShake::kSteps] = {{4, -2}, {-4, 2}, {4, 2},  {-2, -2}, {2, 2}, {-2, 0},
                                            {2, -2}, {-2, 2}, {0, 0},  {2, 0},   {-2, 0}, {0, 0}};

// Steps since the hero's last blow, or -1 when that is further back than the shake.
int stepsSinceBlow(const Player& hero) {
    if (hero.hurtTimer <= 0) return -1;
    const int steps = static_cast<int>((kHurtSeconds - hero.hurtTimer) * kStepsPerSecond + 0.5);
    return steps >= 0 && steps < HurtShake::kSteps ? steps : -1;
}

}  // namespace

Vector2D HurtShake::offset(const Player& first, const Player& second) {
    const int a = stepsSinceBlow(first), b = stepsSinceBlow(second);
    const int steps = a < 0 ? b : b < 0 ? a : (a < b ? a : b);
    if (steps < 0) return Vector2D(0, 0);
    return Vector2D(kJolts[steps].x, kJolts[steps].y);
}
