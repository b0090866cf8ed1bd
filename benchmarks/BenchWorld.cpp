#include "BenchWorld.h"

#include <allegro5/allegro_audio.h>
#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "world/Entity.h"
#include "heroes/Player.h"
#include "input/KeyLayout.h"
#include "match/Match.h"

namespace {

// Keyboard layout keys, per hero: up, down, left, right, attack, item 1, item 2.
constexpr int kKeys[2][7] = {
    {ALLEGRO_KEY_W, ALLEGRO_KEY_S, ALLEGRO_KEY_A, ALLEGRO_KEY_D, ALLEGRO_KEY_R, ALLEGRO_KEY_T, ALLEGRO_KEY_Y},
    {ALLEGRO_KEY_UP, ALLEGRO_KEY_DOWN, ALLEGRO_KEY_LEFT, ALLEGRO_KEY_RIGHT, ALLEGRO_KEY_I, ALLEGRO_KEY_O,
     ALLEGRO_KEY_P},
};
constexpr int kAttack = 4;
constexpr int kItem1 = 5;

// Chances per tick and hero, as 1 in n: change of direction, attack, item use.
constexpr int kTurnOdds = 30;
constexpr int kAttackOdds = 20;
constexpr int kItemOdds = 300;

long statusField(const char* name) {
    FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return -1;
    char line[256];
    long value = -1;
    const size_t n = std::strlen(name);
    while (std::fgets(line, sizeof line, f)) {
        if (std::strncmp(line, name, n) == 0 && line[n] == ':') {
            value = std::atol(line + n + 1);
            break;
        }
    }
    std::fclose(f);
    return value;
}
}  // namespace

// The game loads each picture and sound on first use and keeps it; these wrappers
// (linked with --wrap) count what that keeps, so that it is not taken for a leak.
namespace {
AssetTally tally;
}
const AssetTally& assetTally() { return tally; }

// Assets reads each file itself and hands Allegro its bytes as a memory file.
extern "C" ALLEGRO_SAMPLE* __real_al_load_sample_f(ALLEGRO_FILE* file, const char* ident);
extern "C" ALLEGRO_SAMPLE* __wrap_al_load_sample_f(ALLEGRO_FILE* file, const char* ident) {
    const long before = heapInUseBytes();
    ALLEGRO_SAMPLE* sample = __real_al_load_sample_f(file, ident);
    if (sample) {
        ++tally.loads;
        tally.heapBytes += heapInUseBytes() - before;
    }
    return sample;
}

extern "C" ALLEGRO_BITMAP* __real_al_load_bitmap_f(ALLEGRO_FILE* file, const char* ident);
extern "C" ALLEGRO_BITMAP* __wrap_al_load_bitmap_f(ALLEGRO_FILE* file, const char* ident) {
    const long before = heapInUseBytes();
    ALLEGRO_BITMAP* bitmap = __real_al_load_bitmap_f(file, ident);
    if (bitmap) {
        ++tally.loads;
        tally.heapBytes += heapInUseBytes() - before;
    }
    return bitmap;
}

long residentKib() { return statusField("VmRSS"); }
long peakResidentKib() { return statusField("VmHWM"); }
long heapInUseBytes() { return static_cast<long>(mallinfo2().uordblks); }

namespace {
// Builds whose engine starts its sound and input after the first frame start them here,
// so that every build plays its games with sound loaded alike.
template <typename E>
auto startDevices(E& engine, int) -> decltype(engine.startDevices(), void()) {
    engine.startDevices();
}
template <typename E>
void startDevices(E&, long) {}
template <typename E>
auto closeMusic(E& engine, int) -> decltype(engine.closeMusic(), void()) {
    engine.closeMusic();
}
template <typename E>
void closeMusic(E&, long) {}
}  // namespace

BenchWorld::BenchWorld() : game(KeyLayout::keyboard()) {
    startDevices(engine, 0);
    for (int id = 0; id < 4; ++id) engine.addScreen(id, &idle);
    engine.addScreen(kGame, &game);
    game.session = &players;
    game.handResult = [this](const GameResult& result) { lastResult = result; };
}

void BenchWorld::stopDevices() { closeMusic(engine, 0); }

void BenchWorld::startGame(unsigned seed, int crowd) {
    releaseAll();
    lastResult = GameResult();
    this->seed = seed;
    script = Random(seed);
    engine.currentScreen = kGame;
    game.start(&engine);
    if (crowd > 1) crowdGame(crowd);
}

void BenchWorld::crowdGame(int crowd) {
    // Built behind the session's back: a crowd no game of the rules would make.
    Match& match = const_cast<Match&>(*game.session->match());
    const EntityList placed = match.entities;
    for (int i = 1; i < crowd; ++i) {
        for (const Entity* entity : placed) {
            if (entity->type == Entity::kHero) continue;
            Entity* copy = entity->clone();
            match.map.positionInside(copy);
            match.entities.push_back(copy);
        }
    }
    // As a new game clears it: nothing but the heroes within reach of either.
    const Vector2D hero1 = match.players[0]->position;
    const Vector2D hero2 = match.players[1]->position;
    for (size_t i = 0; i < match.entities.size();) {
        Entity* entity = match.entities[i];
        if (entity->type != Entity::kHero && (entity->position.distanceTo(hero1) <= Match::kStartZone ||
                                              entity->position.distanceTo(hero2) <= Match::kStartZone)) {
            match.entities.erase(match.entities.begin() + i);
            delete entity;
        } else {
            ++i;
        }
    }
}

void BenchWorld::key(int type, int keycode) {
    ALLEGRO_EVENT event;
    std::memset(&event, 0, sizeof event);
    event.type = type;
    event.keyboard.type = type;
    event.keyboard.keycode = keycode;
    game.handleEvents(&engine, &event);
}

void BenchWorld::scriptedInput() {
    for (int hero = 0; hero < 2 && playing(); ++hero) {
        const int* keys = kKeys[hero];
        if (script.next() % kTurnOdds == 0) {
            if (held[hero] >= 0) key(ALLEGRO_EVENT_KEY_UP, keys[held[hero]]);
            // One turn in four stops the hero.
            held[hero] = script.next() % 4 == 0 ? -1 : script.next() % 4;
            if (held[hero] >= 0) key(ALLEGRO_EVENT_KEY_DOWN, keys[held[hero]]);
        }
        if (script.next() % kAttackOdds == 0) {
            key(ALLEGRO_EVENT_KEY_DOWN, keys[kAttack]);
            key(ALLEGRO_EVENT_KEY_UP, keys[kAttack]);
        }
        if (script.next() % kItemOdds == 0) {
            const int item = kItem1 + script.next() % 2;
            key(ALLEGRO_EVENT_KEY_DOWN, keys[item]);
            key(ALLEGRO_EVENT_KEY_UP, keys[item]);
        }
    }
}

void BenchWorld::releaseAll() {
    for (int hero = 0; hero < 2; ++hero) {
        if (held[hero] >= 0 && playing()) key(ALLEGRO_EVENT_KEY_UP, kKeys[hero][held[hero]]);
        held[hero] = -1;
    }
}
