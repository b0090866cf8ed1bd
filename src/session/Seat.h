#pragma once

#include "heroinput/StepInputs.h"

class Match;

// Who steers a hero: this machine's players (a key set, a pad), the partner's machine,
// a recording or the computer. A session is given one seat a hero; whatever a seat
// gives reaches the match as the step's inputs, the same way for every kind.
class Seat {
public:
    virtual ~Seat() = default;
    // Whether a press of this machine's key set or pad `player` (0 or 1) steers the seat's hero.
    virtual bool steeredBy(int player) const {
        (void)player;
        return false;
    }
    // Whether the computer steers the seat's hero, which the players are shown.
    virtual bool computer() const { return false; }
    // A new game starts.
    virtual void restart() {}
    // Adds what the seat gives by itself before step `match.steps` runs, after the
    // presses that came since the last step, for hero `hero`. A seat that sits in
    // both seats is asked once a step, for the first. False when it has nothing more
    // to give: the game it follows was left there.
    virtual bool decide(const Match& match, int hero, StepInputs& into) {
        (void)match;
        (void)hero;
        (void)into;
        return true;
    }
};
