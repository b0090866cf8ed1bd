#include "Bot.h"

#include <cmath>
#include <queue>

#include "heroes/Player.h"
#include "items/Item.h"
#include "match/Match.h"
#include "session/Session.h"
#include "monsters/Monster.h"
#include "world/Map.h"

namespace {

enum Direction { kUp, kDown, kLeft, kRight };

// Keyboard layout: up, down, left, right, attack, first item, per hero.
const int kKeys[2][6] = {
    {ALLEGRO_KEY_W, ALLEGRO_KEY_S, ALLEGRO_KEY_A, ALLEGRO_KEY_D, ALLEGRO_KEY_R, ALLEGRO_KEY_T},
    {ALLEGRO_KEY_UP, ALLEGRO_KEY_DOWN, ALLEGRO_KEY_LEFT, ALLEGRO_KEY_RIGHT, ALLEGRO_KEY_I, ALLEGRO_KEY_O}};
constexpr int kAttackKey = 4;
constexpr int kItemKey = 5;

constexpr double kFightRange = 160.0;
constexpr double kStrikeRange = 72.0;
constexpr double kPartnerLeash = 240.0;
// A hero starts walking along an axis when this far off its goal and stops once this
// close, so that it does not shake about the goal a step's walk either side of it.
constexpr double kStartOff = 10.0;
constexpr double kStopOff = 3.0;
constexpr int kAttackEvery = 15;
constexpr int kGiveUpSteps = 90;
constexpr int kUseItemEvery = 420;

ALLEGRO_EVENT key(int type, int keycode) {
    ALLEGRO_EVENT event = {};
    event.type = type;
    event.keyboard.type = type;
    event.keyboard.keycode = keycode;
    return event;
}

int cellOf(double coordinate) { return static_cast<int>(coordinate) / Map::kCellSize; }

}  // namespace

std::vector<ALLEGRO_EVENT> Bot::decide() {
    std::vector<ALLEGRO_EVENT> events;
    steer(0, events);
    steer(1, events);
    ++step;
    return events;
}

void Bot::hold(int hero, int direction, bool on, std::vector<ALLEGRO_EVENT>& events) {
    if (held[hero][direction] == on) return;
    held[hero][direction] = on;
    events.push_back(key(on ? ALLEGRO_EVENT_KEY_DOWN : ALLEGRO_EVENT_KEY_UP, kKeys[hero][direction]));
}

Bot::Cell Bot::nextCell(Cell from, Cell to) const {
    // Breadth-first from the goal, so the first step from `from` is read off directly.
    static int distance[Map::kCells][Map::kCells];
    for (auto& row : distance)
        for (int& d : row) d = -1;
    std::queue<Cell> open;
    distance[to.row][to.col] = 0;
    open.push(to);
    const int dr[4] = {-1, 1, 0, 0};
    const int dc[4] = {0, 0, -1, 1};
    while (!open.empty() && distance[from.row][from.col] < 0) {
        const Cell c = open.front();
        open.pop();
        for (int i = 0; i < 4; ++i) {
            const int r = c.row + dr[i], k = c.col + dc[i];
            if (r < 0 || k < 0 || r >= Map::kCells || k >= Map::kCells) continue;
            if (game.session->match()->map.grid()[r][k] == Map::kWall || distance[r][k] >= 0) continue;
            distance[r][k] = distance[c.row][c.col] + 1;
            open.push({r, k});
        }
    }
    for (int i = 0; i < 4; ++i) {
        const int r = from.row + dr[i], k = from.col + dc[i];
        if (r < 0 || k < 0 || r >= Map::kCells || k >= Map::kCells) continue;
        if (distance[r][k] >= 0 && distance[r][k] < distance[from.row][from.col]) return {r, k};
    }
    return from;
}

void Bot::axis(int hero, double off, int towards, int away, bool want[4]) const {
    const bool walking = held[hero][towards] || held[hero][away];
    const double limit = walking ? kStopOff : kStartOff;
    want[towards] = off > limit;
    want[away] = -off > limit;
}

void Bot::steer(int hero, std::vector<ALLEGRO_EVENT>& events) {
    const Match& match = *game.session->match();
    Player* me = match.players[hero];
    const Player* partner = match.players[1 - hero];
    const Vector2D at = me->position;

    // What to go for: a monster this hero can hurt, else the partner when far, else a pick-up.
    const Entity* target = nullptr;
    bool fighting = false;
    double best = 1e18;
    for (const Entity* e : match.entities) {
        const Monster* monster = dynamic_cast<const Monster*>(e);
        if (!monster || (monster->weakness != Monster::kAnyHero && monster->weakness != me->classId)) continue;
        const double d = at.distanceTo(e->position);
        if (d < kFightRange && d < best) {
            best = d;
            target = e;
            fighting = true;
        }
    }
    if (!target && hero == 1 && at.distanceTo(partner->position) > kPartnerLeash) target = partner;
    if (!target) {
        for (const Entity* e : match.entities) {
            const Item* item = dynamic_cast<const Item*>(e);
            if (!item || item->pickedUp) continue;
            const double d = at.distanceTo(e->position);
            if (d < best) {
                best = d;
                target = e;
            }
        }
    }

    bool want[4] = {false, false, false, false};
    if (target && fighting && best < kStrikeRange) {
        // Face the monster along the longer axis and strike now and then.
        const double dx = target->position.x - at.x, dy = target->position.y - at.y;
        if (std::fabs(dx) > std::fabs(dy)) want[dx > 0 ? kRight : kLeft] = true;
        else want[dy > 0 ? kDown : kUp] = true;
        if ((step + hero * 7) % kAttackEvery == 0) {
            events.push_back(key(ALLEGRO_EVENT_KEY_DOWN, kKeys[hero][kAttackKey]));
            events.push_back(key(ALLEGRO_EVENT_KEY_UP, kKeys[hero][kAttackKey]));
        }
    } else if (target) {
        // A waypoint is kept until reached, so a hero on the line between two cells
        // does not turn back and forth; one not reached for long is given up.
        const Cell from{cellOf(at.y), cellOf(at.x)};
        const Cell to{cellOf(target->position.y), cellOf(target->position.x)};
        Way& way = ways[hero];
        const double wx = way.cell.col * Map::kCellSize + Map::kCellSize / 2.0;
        const double wy = way.cell.row * Map::kCellSize + Map::kCellSize / 2.0;
        const bool reached = std::fabs(wx - at.x) <= kStartOff && std::fabs(wy - at.y) <= kStartOff;
        if (!way.set || reached || ++way.age > kGiveUpSteps) way = {true, nextCell(from, to), 0};
        const bool here = way.cell.row == to.row && way.cell.col == to.col && reached;
        const double tx = here ? target->position.x : way.cell.col * Map::kCellSize + Map::kCellSize / 2.0;
        const double ty = here ? target->position.y : way.cell.row * Map::kCellSize + Map::kCellSize / 2.0;
        axis(hero, tx - at.x, kRight, kLeft, want);
        axis(hero, ty - at.y, kDown, kUp, want);
    }
    for (int d = 0; d < 4; ++d) hold(hero, d, want[d], events);

    if (me->slotItem[0] && (step + hero * 100) % kUseItemEvery == 0) {
        events.push_back(key(ALLEGRO_EVENT_KEY_DOWN, kKeys[hero][kItemKey]));
        events.push_back(key(ALLEGRO_EVENT_KEY_UP, kKeys[hero][kItemKey]));
    }
}
