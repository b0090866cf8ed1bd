#pragma once

#include "world/Vector2D.h"

class Player;

// A short shake of the picture when a hero is hurt: an offset of the drawn view in whole
// art pixels, read from the heroes' hurt state. The camera, and so the game, never moves.
class HurtShake {
public:
    // Steps the shake lasts from the blow.
    static constexpr int kSteps = 12;

    // Screen pixels to move the drawn world by, following the latest blow to either hero.
    static Vector2D offset(const Player& first, const Player& second);
};
