#pragma once

#include "heroinput/StepInputs.h"
#include "partner/WayFinder.h"
#include "world/Vector2D.h"

class Entity;
class Match;
class Monster;
class Player;

// The computer's play of one hero beside a player: it keeps near its partner, fights
// what its class can hurt, keeps off what it cannot, brings in the gold and spends
// what it carries on its partner, and at the end keeps its partner alive. It reads
// the match and nothing else; what it keeps between steps is a plain value, so two
// machines, a replay and a copy of the session all decide alike.
class Partner {
public:
    // The inputs hero `hero` gets before step `match.steps`, added to `into`.
    void decide(const Match& match, int hero, StepInputs& into);
    // A new game: nothing of the last one is kept that could change a decision.
    void restart();

private:
    // The four ways a hero walks, in the order of their inputs.
    enum Way { kUp, kDown, kLeft, kRight, kWays };
    // The monsters near enough to steer around, nearest first.
    static constexpr int kThreatsKept = 4;

    // What one look over the maze found.
    struct Survey {
        const Monster* target = nullptr;
        double targetScore = 0.0;
        // The monsters this hero cannot hurt that are near it.
        const Monster* threats[kThreatsKept] = {};
        double threatDistance[kThreatsKept] = {};
        int threatCount = 0;
        const Entity* loot = nullptr;
        int lootSteps = 0;
        // The pick-up nearest the two heroes anywhere in the maze, when none is near.
        const Entity* lure = nullptr;
        double lureScore = 0.0;
        // Monsters around the partner by what hurts them (any hero, warrior, mage, rogue).
        int aroundPartner[4] = {0, 0, 0, 0};
    };

    void survey(const Match& match, const Player& me, const Player& mate, bool look, Survey& found) const;
    void noteThreat(const Monster& monster, double distance, Survey& found) const;
    bool nearThreat(const Vector2D& at, const Survey& found, double reach) const;
    // Whether a monster it cannot hurt stands in the way of a blow at `target`.
    bool shielded(const Player& me, const Monster& target, const Survey& found) const;
    // The slot to use on the partner now, or -1.
    int slotToUse(const Match& match, const Player& me, const Player& mate, const Survey& found) const;
    // Which way to walk toward `goal`: through the maze when it lies beyond this cell.
    Vector2D towards(const Player& me, const Vector2D& goal) const;
    // Toward the far pick-up `goal`, wherever it is.
    Vector2D explore(const Player& me, const Vector2D& goal) const;
    Vector2D fight(const Match& match, const Player& me, const Monster& target, int& face, bool& strike) const;
    // Whether a blow now would reach `chaser`, which it slows, and which way to face.
    bool slowDown(const Match& match, const Player& me, const Monster& chaser, int& face) const;
    Vector2D flee(const Player& me, const Player& mate, const Survey& found) const;
    // Whether a bolt flies from `from` along the row or column to `to` without a wall.
    bool clearLine(const Match& match, const Vector2D& from, const Vector2D& to) const;
    void press(int hero, Way way, bool on, StepInputs& into);

    WayFinder ways;
    int searchedAt = 0;
    // Keeps a flight or a way back to the partner going past the distance that began it,
    // so the hero does not turn at its edge every step.
    bool fleeing = false;
    bool regrouping = false;
    // Where the pick-ups last looked over lie: the nearest within reach and the far one.
    bool hasLoot = false;
    Vector2D lootAt;
    bool hasLure = false;
    Vector2D lureAt;
    // The ways to the far pick-up headed for, from everywhere.
    WayFinder toLure;
    // The ways held now, as the hero's own flags say at the start of each step.
    bool held[kWays] = {};
};
