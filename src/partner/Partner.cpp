#include "partner/Partner.h"

#include <cmath>

#include "heroes/Mage.h"
#include "heroes/Player.h"
#include "heroes/Rogue.h"
#include "heroes/Warrior.h"
#include "items/Item.h"
#include "match/Match.h"
#include "monsters/Monster.h"

namespace {

// A new search of the maze's ways at least this often, and whenever the hero enters
// another cell.
constexpr int kSearchEvery = 30;
// How many cells around the hero that search takes in.
constexpr int kNearCells = 400;

// Keeping together: both heroes must stay on the screen, whose centre is between them.
constexpr double kFollowNear = 150.0;
constexpr double kFollowNearAtEnd = 90.0;
constexpr double kLeashX = 420.0;
constexpr double kLeashY = 230.0;
// Further when the partner stands still: the computer leads the way to the loot.
constexpr double kLeadLeashX = 540.0;
constexpr double kLeadLeashY = 290.0;
// Beyond this the computer goes back to its partner before anything else.
constexpr double kTooFarX = 600.0;
constexpr double kTooFarY = 320.0;
constexpr int kLootSteps = 12;
constexpr int kLootStepsAtEnd = 2;

// Fighting: a monster this near the hero, or this near its partner, is taken on.
constexpr double kFightReach = 240.0;
constexpr double kGuardReach = 260.0;
// The monsters counted as around the partner when gear is weighed.
constexpr double kAroundPartner = 400.0;
// The sword sweeps all round the hero this far; it stands off this far, out of touch.
constexpr double kSwordReach = 84.0;
constexpr double kSwordStand = 62.0;
constexpr double kSwordTooClose = 50.0;
// A bolt goes along a row or column; it hits what lies this close to its line.
constexpr double kInLine = 18.0;
constexpr double kDaggerReach = 150.0;
constexpr double kFireballReach = 280.0;
constexpr double kBoltStandOff = 90.0;

// Keeping off what the hero cannot hurt: monsters see a hero this far off.
constexpr double kThreatWatch = 260.0;
constexpr double kThreatFlee = 120.0;
constexpr double kFleeMore = 50.0;
// What stands this near a monster, or this near the line to it, shields it.
constexpr double kShieldReach = 90.0;
constexpr double kShieldLine = 40.0;
// A flight looks this many cells ahead, and leans this much toward a partner who
// can hurt what follows.
constexpr int kFleeSteps = 5;
constexpr double kMatePull = 0.25;
// Loot this near such a monster waits.
constexpr double kLootSafe = 110.0;

// The last seconds: the partner kept alive rather than far gold.
constexpr double kEndSeconds = 10.0;
// In the very last moments anything held is used, for the gold a use gives: a poison
// or slow potion can no longer hurt the game then.
constexpr double kLastMoments = 0.4;
// The numbers of the potions as the partner feels them.
constexpr int kHeal = 20;
constexpr int kPoison = 15;
constexpr int kSlow = 15;
// No monster bites harder than this.
constexpr int kWorstBite = 30;

// A hero starts walking along an axis when this far off its goal and stops once this
// close, so it does not shake about its goal a step's walk either side of it.
constexpr double kStartOff = 10.0;
constexpr double kStopOff = 3.0;
// A flight or a back-off is given this length, so it clears the start threshold.
constexpr double kPush = 100.0;

// Cells of the way to a far pick-up counted a step.
constexpr int kFieldCellsPerStep = 160;
constexpr int kLookEvery = 8;
// A far pick-up headed for is kept until another is this much nearer (squared).
constexpr double kLureKeep = 0.5;

constexpr InputEvent kPressOf[4] = {UP_PRESSED, DOWN_PRESSED, LEFT_PRESSED, RIGHT_PRESSED};
constexpr InputEvent kReleaseOf[4] = {UP_RELEASED, DOWN_RELEASED, LEFT_RELEASED, RIGHT_RELEASED};
constexpr Orientation kFacingOf[4] = {UP, DOWN, LEFT, RIGHT};

double squared(double x) { return x * x; }

bool hurts(const Monster& monster, const Player& hero) {
    return monster.weakness == Monster::kAnyHero || monster.weakness == hero.classId;
}

int startSpeed(const Player& hero) {
    switch (hero.startClass) {
        case Player::kWarrior: return Warrior::kSpeed;
        case Player::kMage: return Mage::kSpeed;
        default: return Rogue::kSpeed;
    }
}

bool freeSlot(const Player& hero) {
    for (int i = 0; i < hero.slotCount; ++i)
        if (hero.slotKind[i] == Player::kEmptySlot) return true;
    return false;
}

bool within(const Vector2D& a, const Vector2D& b, double x, double y) {
    return std::fabs(a.x - b.x) <= x && std::fabs(a.y - b.y) <= y;
}

Vector2D scaled(const Vector2D& v, double length) {
    const double n = std::sqrt(v.x * v.x + v.y * v.y);
    return n > 0.0 ? Vector2D(v.x * length / n, v.y * length / n) : Vector2D();
}

}  // namespace

void Partner::decide(const Match& match, int hero, StepInputs& into) {
    const Player& me = *match.players[hero];
    const Player& mate = *match.players[1 - hero];
    held[kUp] = me.upHeld;
    held[kDown] = me.downHeld;
    held[kLeft] = me.leftHeld;
    held[kRight] = me.rightHeld;

    const WayFinder::Cell here = WayFinder::cellAt(me.position.x, me.position.y);
    const bool search = here != ways.start() || match.steps - searchedAt >= kSearchEvery || match.steps < searchedAt;
    if (search) {
        ways.startAt(here);
        ways.fill(match.map, kNearCells);
        searchedAt = match.steps;
    }

    Survey found;
    // The pick-ups lie still: they are looked over only every few steps.
    const bool look = (match.steps + hero) % kLookEvery == 0;
    survey(match, me, mate, look, found);
    if (look) {
        hasLoot = found.loot != nullptr;
        if (hasLoot) lootAt = found.loot->position;
        hasLure = found.lure != nullptr;
        if (hasLure) lureAt = found.lure->position;
    }

    // Both heroes of a pair of computers pick the same far pick-up: the one nearest
    // the point between them.
    if (hasLure) {
        const WayFinder::Cell cell = WayFinder::cellAt(lureAt.x, lureAt.y);
        if (toLure.start() != cell) toLure.startAt(cell);
        // Not in a step that searched already: no step pays for both.
        if (!toLure.full() && !search) toLure.fill(match.map, kFieldCellsPerStep);
    }

    const int slot = slotToUse(match, me, mate, found);
    if (slot >= 0) into.add(hero, slot == 0 ? ITEM1_PRESSED : ITEM2_PRESSED);

    const bool ending = match.timeLeft <= kEndSeconds;
    const double mateDistance = me.position.distanceTo(mate.position);
    int face = -1;
    bool strike = false;
    Vector2D walk;
    const double fleeFrom = fleeing ? kThreatFlee + kFleeMore : kThreatFlee;
    fleeing = found.threatCount > 0 && found.threatDistance[0] < fleeFrom;
    if (!within(me.position, mate.position, kLeashX, kLeashY)) regrouping = true;
    if (mateDistance < kFollowNear) regrouping = false;
    if (found.target && shielded(me, *found.target, found)) found.target = nullptr;
    if (fleeing) {
        walk = flee(me, mate, found);
        // A blow slows even what it cannot hurt: the sword sweeps all round, a bolt
        // flies along a row or column.
        strike = slowDown(match, me, *found.threats[0], face);
    } else if (!within(me.position, mate.position, kTooFarX, kTooFarY)) {
        walk = towards(me, mate.position);
    } else if (found.target) {
        walk = fight(match, me, *found.target, face, strike);
    } else if (hasLoot) {
        walk = towards(me, lootAt);
    } else if (regrouping || (mateDistance > (ending ? kFollowNearAtEnd : kFollowNear) && (ending || !hasLure))) {
        walk = towards(me, mate.position);
    } else if (hasLure && !ending) {
        walk = explore(me, lureAt);
    }

    if (strike && me.attackCooldown <= 0.0) {
        if (face >= 0 && me.orientation != kFacingOf[face]) {
            // A bolt flies the way the hero faces, which one way held alone sets.
            for (int w = 0; w < kWays; ++w)
                if (w != face) press(hero, static_cast<Way>(w), false, into);
            press(hero, static_cast<Way>(face), true, into);
        }
        into.add(hero, ATTACK_PRESSED);
    }

    bool want[kWays] = {false, false, false, false};
    const double limitX = held[kLeft] || held[kRight] ? kStopOff : kStartOff;
    const double limitY = held[kUp] || held[kDown] ? kStopOff : kStartOff;
    want[kRight] = walk.x > limitX;
    want[kLeft] = -walk.x > limitX;
    want[kDown] = walk.y > limitY;
    want[kUp] = -walk.y > limitY;
    for (int w = 0; w < kWays; ++w) press(hero, static_cast<Way>(w), want[w], into);
}

void Partner::restart() {
    // The tables of ways stay: they hold nothing a new search does not make anew.
    ways.forget();
    toLure.forget();
    searchedAt = 0;
    fleeing = regrouping = false;
    hasLoot = hasLure = false;
    lootAt = lureAt = Vector2D();
    for (bool& h : held) h = false;
}

void Partner::press(int hero, Way way, bool on, StepInputs& into) {
    if (held[way] == on) return;
    held[way] = on;
    into.add(hero, on ? kPressOf[way] : kReleaseOf[way]);
}

void Partner::survey(const Match& match, const Player& me, const Player& mate, bool look, Survey& found) const {
    const bool ending = match.timeLeft <= kEndSeconds;
    const bool mateIdle = mate.direction.x == 0.0 && mate.direction.y == 0.0;
    const double leashX = ending ? kFollowNear : mateIdle ? kLeadLeashX : kLeashX;
    const double leashY = ending ? kFollowNear : mateIdle ? kLeadLeashY : kLeashY;
    const int lootSteps = ending ? kLootStepsAtEnd : kLootSteps;
    const bool roomForItems = freeSlot(me);
    const double fight2 = squared(ending ? kFollowNear : kFightReach);
    const double guard2 = squared(kGuardReach);
    const double around2 = squared(kAroundPartner);
    const double watch2 = squared(kThreatWatch);
    const Vector2D middle((me.position.x + mate.position.x) / 2, (me.position.y + mate.position.y) / 2);

    // Monsters come before the pick-ups in the list, so the threats are known when
    // the loot is weighed.
    for (const Entity* e : match.entities) {
        if (e->type == Entity::kMonster) {
            const Monster& monster = *static_cast<const Monster*>(e);
            if (monster.health <= 0) continue;
            const double mine2 = squared(monster.position.x - me.position.x) + squared(monster.position.y - me.position.y);
            const double theirs2 =
                squared(monster.position.x - mate.position.x) + squared(monster.position.y - mate.position.y);
            if (theirs2 < around2) ++found.aroundPartner[monster.weakness + 1];
            if (hurts(monster, me)) {
                if (mine2 >= fight2 && theirs2 >= guard2) continue;
                if (!within(monster.position, mate.position, kLeashX, kLeashY)) continue;
                // What is on the partner counts as nearer.
                const double score = theirs2 < guard2 && theirs2 < mine2 ? theirs2 : mine2;
                if (!found.target || score < found.targetScore) {
                    found.target = &monster;
                    found.targetScore = score;
                }
            } else if (mine2 < watch2) {
                noteThreat(monster, std::sqrt(mine2), found);
            }
        } else if (e->type == Entity::kItem) {
            // The pick-ups follow the monsters in the list, the attacks follow them.
            if (!look) break;
            const Item& item = *static_cast<const Item*>(e);
            if (item.pickedUp || (item.kind != Item::kGold && !roomForItems)) continue;
            if (nearThreat(item.position, found, kLootSafe)) continue;
            const int steps = ways.steps(WayFinder::cellAt(item.position.x, item.position.y));
            if (steps == WayFinder::kUnreached || steps > lootSteps ||
                !within(item.position, mate.position, leashX, leashY)) {
                double lure = squared(item.position.x - middle.x) + squared(item.position.y - middle.y);
                const WayFinder::Cell cell = WayFinder::cellAt(item.position.x, item.position.y);
                if (toLure.start() == cell) lure *= kLureKeep;
                if (!found.lure || lure < found.lureScore) {
                    found.lure = &item;
                    found.lureScore = lure;
                }
                continue;
            }
            if (found.loot && steps >= found.lootSteps) continue;
            found.loot = &item;
            found.lootSteps = steps;
        }
    }
}

void Partner::noteThreat(const Monster& monster, double distance, Survey& found) const {
    int at = found.threatCount < kThreatsKept ? found.threatCount++ : kThreatsKept;
    while (at > 0 && found.threatDistance[at - 1] > distance) {
        if (at < kThreatsKept) {
            found.threats[at] = found.threats[at - 1];
            found.threatDistance[at] = found.threatDistance[at - 1];
        }
        --at;
    }
    if (at < kThreatsKept) {
        found.threats[at] = &monster;
        found.threatDistance[at] = distance;
    }
}

bool Partner::shielded(const Player& me, const Monster& target, const Survey& found) const {
    for (int i = 0; i < found.threatCount; ++i) {
        const Vector2D& at = found.threats[i]->position;
        if (me.startClass == Player::kWarrior) {
            if (within(at, target.position, kShieldReach, kShieldReach)) return true;
            continue;
        }
        const double left = me.position.x < target.position.x ? me.position.x : target.position.x;
        const double right = me.position.x < target.position.x ? target.position.x : me.position.x;
        const double top = me.position.y < target.position.y ? me.position.y : target.position.y;
        const double bottom = me.position.y < target.position.y ? target.position.y : me.position.y;
        if (at.x > left - kShieldLine && at.x < right + kShieldLine && at.y > top - kShieldLine &&
            at.y < bottom + kShieldLine)
            return true;
    }
    return false;
}

bool Partner::nearThreat(const Vector2D& at, const Survey& found, double reach) const {
    for (int i = 0; i < found.threatCount; ++i)
        if (within(at, found.threats[i]->position, reach, reach)) return true;
    return false;
}

int Partner::slotToUse(const Match& match, const Player& me, const Player& mate, const Survey& found) const {
    const bool lastMoments = match.timeLeft <= kLastMoments;
    for (int i = 0; i < me.slotCount && i < 2; ++i) {
        switch (me.slotKind[i]) {
            case Item::kPotionLife:
                if (mate.health <= mate.maxHealth - kHeal || mate.health * 2 < mate.maxHealth || lastMoments) return i;
                break;
            case Item::kPotionHaste:
                return i;
            case Item::kSword:
            case Item::kAmulet:
            case Item::kBoots: {
                const int gear = me.slotKind[i] == Item::kSword  ? Player::kWarrior
                                 : me.slotKind[i] == Item::kAmulet ? Player::kMage
                                                                   : Player::kRogue;
                // Its own class made stronger, or the third class when it hurts more of
                // what is about; never this hero's own, which the two would then share.
                if (gear == mate.classId || lastMoments) return i;
                if (gear != me.classId && found.aroundPartner[gear + 1] > found.aroundPartner[mate.classId + 1] + 1)
                    return i;
                break;
            }
            case Item::kPotionPoison:
                if (lastMoments && mate.health > kPoison + kWorstBite) return i;
                break;
            case Item::kPotionSlow:
                // Harmless once a haste has made the partner quicker than it started.
                if (lastMoments || mate.speed - kSlow >= startSpeed(mate)) return i;
                break;
            case Item::kPotionChange:
                if (lastMoments) return i;
                break;
            default:
                break;
        }
    }
    return -1;
}

Vector2D Partner::towards(const Player& me, const Vector2D& goal) const {
    const WayFinder::Cell there = WayFinder::cellAt(goal.x, goal.y);
    const WayFinder::Cell next = ways.firstCell(there);
    if (next == ways.start()) return Vector2D(goal.x - me.position.x, goal.y - me.position.y);
    return Vector2D(WayFinder::centreOf(next.col) - me.position.x, WayFinder::centreOf(next.row) - me.position.y);
}

Vector2D Partner::explore(const Player& me, const Vector2D& goal) const {
    if (ways.steps(WayFinder::cellAt(goal.x, goal.y)) != WayFinder::kUnreached) return towards(me, goal);
    // The far pick-up's ways are searched from it: the way there is the way back.
    const WayFinder::Cell next = toLure.nearer(ways.start());
    if (next != ways.start())
        return Vector2D(WayFinder::centreOf(next.col) - me.position.x, WayFinder::centreOf(next.row) - me.position.y);
    // The ways there are still being counted: straight for it meanwhile.
    return Vector2D(goal.x - me.position.x, goal.y - me.position.y);
}

bool Partner::slowDown(const Match& match, const Player& me, const Monster& chaser, int& face) const {
    const double dx = chaser.position.x - me.position.x;
    const double dy = chaser.position.y - me.position.y;
    if (me.startClass == Player::kWarrior) return dx * dx + dy * dy < kSwordReach * kSwordReach;
    const double reach = me.startClass == Player::kRogue ? kDaggerReach : kFireballReach;
    const bool row = std::fabs(dy) <= kInLine && std::fabs(dx) <= reach;
    const bool column = std::fabs(dx) <= kInLine && std::fabs(dy) <= reach;
    if (!(row || column) || !clearLine(match, me.position, chaser.position)) return false;
    face = row ? (dx > 0 ? kRight : kLeft) : (dy > 0 ? kDown : kUp);
    return true;
}

Vector2D Partner::fight(const Match& match, const Player& me, const Monster& target, int& face, bool& strike) const {
    const double dx = target.position.x - me.position.x;
    const double dy = target.position.y - me.position.y;
    const double distance = std::sqrt(dx * dx + dy * dy);
    if (me.startClass == Player::kWarrior) {
        strike = distance < kSwordReach;
        if (distance < kSwordTooClose) return scaled(Vector2D(-dx, -dy), kPush);
        if (distance > kSwordStand) return towards(me, target.position);
        return Vector2D();
    }
    const double reach = me.startClass == Player::kRogue ? kDaggerReach : kFireballReach;
    const double ax = std::fabs(dx);
    const double ay = std::fabs(dy);
    const bool row = ay <= kInLine && ax <= reach;
    const bool column = ax <= kInLine && ay <= reach;
    if ((row || column) && clearLine(match, me.position, target.position)) {
        face = row ? (dx > 0 ? kRight : kLeft) : (dy > 0 ? kDown : kUp);
        strike = true;
        const double along = row ? ax : ay;
        if (along < kBoltStandOff) return row ? Vector2D(dx > 0 ? -kPush : kPush, 0) : Vector2D(0, dy > 0 ? -kPush : kPush);
        return Vector2D();
    }
    if (distance > reach) return towards(me, target.position);
    // Into line across the nearer axis, keeping off along the other.
    const WayFinder::Cell here = ways.start();
    if (ax >= ay) {
        const int side = dy > 0 ? 1 : -1;
        const bool open = ay < Map::kCellSize / 2.0 || match.map.grid()[here.row + side][here.col] != Map::kWall;
        if (!open) return towards(me, target.position);
        return Vector2D(ax < kBoltStandOff ? (dx > 0 ? -kPush : kPush) : 0.0, dy);
    }
    const int side = dx > 0 ? 1 : -1;
    const bool open = ax < Map::kCellSize / 2.0 || match.map.grid()[here.row][here.col + side] != Map::kWall;
    if (!open) return towards(me, target.position);
    return Vector2D(dx, ay < kBoltStandOff ? (dy > 0 ? -kPush : kPush) : 0.0);
}

Vector2D Partner::flee(const Player& me, const Player& mate, const Survey& found) const {
    // The cell a few steps off that lies furthest from the monsters, nearer a partner
    // who can hurt the nearest: the partner then deals with it.
    const bool toMate = hurts(*found.threats[0], mate);
    WayFinder::Cell best = ways.start();
    double bestScore = 0.0;
    for (int i = 0; i < ways.reachedCount(); ++i) {
        const WayFinder::Cell cell = ways.reachedAt(i);
        if (ways.steps(cell) > kFleeSteps) break;
        const Vector2D centre(WayFinder::centreOf(cell.col), WayFinder::centreOf(cell.row));
        double score = -1.0;
        for (int t = 0; t < found.threatCount; ++t) {
            const Vector2D& at = found.threats[t]->position;
            const double d2 = squared(centre.x - at.x) + squared(centre.y - at.y);
            if (score < 0.0 || d2 < score) score = d2;
        }
        if (toMate) score -= kMatePull * (squared(centre.x - mate.position.x) + squared(centre.y - mate.position.y));
        if (i == 0 || score > bestScore) {
            best = cell;
            bestScore = score;
        }
    }
    if (best != ways.start())
        return towards(me, Vector2D(WayFinder::centreOf(best.col), WayFinder::centreOf(best.row)));
    const Vector2D& nearest = found.threats[0]->position;
    return scaled(Vector2D(me.position.x - nearest.x, me.position.y - nearest.y), kPush);
}

bool Partner::clearLine(const Match& match, const Vector2D& from, const Vector2D& to) const {
    const WayFinder::Cell a = WayFinder::cellAt(from.x, from.y);
    const WayFinder::Cell b = WayFinder::cellAt(to.x, to.y);
    const Map::Grid& grid = match.map.grid();
    if (a.row == b.row) {
        const int step = b.col > a.col ? 1 : -1;
        for (int c = a.col; c != b.col; c += step)
            if (grid[a.row][c] == Map::kWall) return false;
        return true;
    }
    if (a.col == b.col) {
        const int step = b.row > a.row ? 1 : -1;
        for (int r = a.row; r != b.row; r += step)
            if (grid[r][a.col] == Map::kWall) return false;
        return true;
    }
    // Near a cell's edge the line may cross from one row to the next: both are looked at.
    return grid[b.row][a.col] != Map::kWall && grid[a.row][b.col] != Map::kWall;
}
