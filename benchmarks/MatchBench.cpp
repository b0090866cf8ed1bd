// What a match costs to step, to copy (a snapshot), to put back (a restore) and to
// hash, at the game's own crowd and at twenty times as many monsters and pick-ups.
// Snapshot and restore copy the way the network game does: into a match that holds
// the same game some steps away. Timed on the thread's processor clock; build in
// Release (benchmarks/run.sh).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <new>
#include <random>
#include <string>
#include <vector>

#include "heroes/Player.h"
#include "match/Match.h"
#include "replay/Replay.h"
#include "session/RecordingSeat.h"

// Every allocation of the program, counted to show that a copy into a match of the
// same shape allocates nothing.
namespace {
long long allocations = 0;
}  // namespace

void* operator new(std::size_t size) {
    ++allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

const InputEvent kEvents[] = {UP_PRESSED, UP_RELEASED, LEFT_PRESSED, LEFT_RELEASED, RIGHT_PRESSED, RIGHT_RELEASED,
                              DOWN_PRESSED, DOWN_RELEASED, ATTACK_PRESSED};
// A network game keeps the states of the last dozen steps or so.
constexpr int kSnapshotAge = 10;
// Health enough for every blow of a crowded game's 90 seconds.
constexpr int kLasting = 1000000;
constexpr int kRestoreAhead = 8;

// A thing into a match: through add where the match has it (with its spawn id), onto
// the list by hand in an older revision measured beside this one.
template <class Game>
auto addTo(Game& match, Entity* thing, int) -> decltype(match.add(thing)) {
    match.add(thing);
}
template <class Game>
void addTo(Game& match, Entity* thing, long) {
    match.entities.push_back(thing);
}

// A game with `crowd` times the monsters and pick-ups, and a player's keys. The extra
// things are placed by the map outside the heroes' start zone, as the game places its
// own; in a crowd the heroes are made to last the warm-up and every timed step, so a
// crowded game is measured in play rather than over.
class Played {
public:
    explicit Played(int crowd) : match(4242), keys(7) {
        const std::size_t original = match.entities.size();
        const Vector2D start = match.players[0]->position;
        for (int extra = 1; extra < crowd; ++extra) {
            for (std::size_t i = 2; i < original; ++i) {
                Entity* copy = match.entities[i]->clone();
                do match.map.positionInside(copy);
                while (copy->position.distanceTo(start) <= Match::kStartZone);
                addTo(match, copy, 0);
            }
        }
        if (crowd > 1)
            for (Player* hero : match.players) hero->health = hero->maxHealth = kLasting;
    }
    // Runs `steps` steps, fewer if the game ends.
    Played& run(int steps) {
        for (int i = 0; i < steps && !match.ended; ++i) {
            inputs.clear();
            if (keys() % 8 == 0) inputs.add(keys() % 2, kEvents[keys() % 9]);
            match.step(inputs);
        }
        return *this;
    }

    Match match;

private:
    std::mt19937 keys;
    StepInputs inputs;
};

// Some seconds into a game.
constexpr int kPlayed = 600;

// A game measured after the warm-up must still be in play.
bool inPlay(benchmark::State& state, const Match& match) {
    if (!match.ended) return true;
    state.SkipWithError("the game ended during the warm-up");
    return false;
}

void Step(benchmark::State& state) {
    const Match start = Played(static_cast<int>(state.range(0))).run(kPlayed).match;
    if (!inPlay(state, start)) return;
    Match match = start;
    const StepInputs none;
    for (auto _ : state) {
        match.step(none);
        if (match.ended) {
            state.PauseTiming();
            match = start;
            state.ResumeTiming();
        }
    }
}

// Copies between two states `gap` steps apart of one game, one way then the other,
// each into a match holding the other state: one copy an iteration.
void copyAcross(benchmark::State& state, int gap) {
    Played played(static_cast<int>(state.range(0)));
    const Match earlier = played.run(kPlayed).match;
    const Match later = played.run(gap).match;
    if (!inPlay(state, later)) return;
    Match slot = earlier;
    bool forward = true;
    const long long before = allocations;
    for (auto _ : state) {
        slot = forward ? later : earlier;
        forward = !forward;
        benchmark::DoNotOptimize(slot.steps);
    }
    state.counters["allocations"] = benchmark::Counter(static_cast<double>(allocations - before),
                                                       benchmark::Counter::kAvgIterations);
}

// The live match into the slot that held the state some steps before.
void Snapshot(benchmark::State& state) { copyAcross(state, kSnapshotAge); }

// A kept state back into the match that ran ahead of it.
void Restore(benchmark::State& state) { copyAcross(state, kRestoreAhead); }

// A copy made afresh, every object cloned, and let go: what every copy cost before
// copies were made in place.
void Clone(benchmark::State& state) {
    const Match match = Played(static_cast<int>(state.range(0))).run(kPlayed).match;
    if (!inPlay(state, match)) return;
    for (auto _ : state) {
        const Match copy = match;
        benchmark::DoNotOptimize(copy.steps);
    }
}

void Hash(benchmark::State& state) {
    const Match match = Played(static_cast<int>(state.range(0))).run(kPlayed).match;
    if (!inPlay(state, match)) return;
    for (auto _ : state) benchmark::DoNotOptimize(match.hash());
}

// Games people played: the kept fixtures and the shipped demos.
const char* const kRecorded[] = {
    "tests/play/fixtures/game1.replay", "tests/play/fixtures/game2.replay", "tests/play/fixtures/game3.replay",
    "tests/play/fixtures/game4.replay", "tests/play/fixtures/game5.replay", "tests/play/fixtures/game6.replay",
    "resources/demos/demo1.replay",     "resources/demos/demo2.replay",     "resources/demos/demo3.replay"};
// The network game keeps the states of its window and two more.
constexpr int kKept = 14;

using Clock = std::chrono::steady_clock;

double seconds(Clock::time_point from, Clock::time_point to) { return std::chrono::duration<double>(to - from).count(); }

// What the copies of one game cost, summed over its steps.
struct Tally {
    double step = 0.0;
    double snapshot = 0.0;
    double restore = 0.0;
    double hash = 0.0;
    long long steps = 0;
    // Snapshots [0] and restores [1].
    long long copies[2] = {0, 0};
    // Copies that made every thing of the list anew.
    long long rebuilt[2] = {0, 0};
    long long madeAnew = 0;
};

// The copy `to = from`, timed, and counted as a rebuild when it allocated at least
// one object for every thing in the list.
double timedCopy(Match& to, const Match& from, Tally& tally, int kind) {
    const long long before = allocations;
    const Clock::time_point start = Clock::now();
    to = from;
    const Clock::time_point end = Clock::now();
    const long long made = allocations - before;
    ++tally.copies[kind];
    tally.madeAnew += made;
    if (made >= static_cast<long long>(from.entities.size())) ++tally.rebuilt[kind];
    return seconds(start, end);
}

// Every step of a recorded game as a rollback sees it: the step, the live match into
// the kept match of kKept steps before (the snapshot), the kept state of kRestoreAhead
// steps before back into a match at the live step (the restore), and the digest.
void replayWithCopies(const Replay& replay, Tally& tally) {
    RecordingSeat recording(replay);
    Match live(replay.seed);
    std::vector<Match> kept(kKept, live);
    Match ahead = live;
    StepInputs inputs;
    while (!live.finished()) {
        inputs.clear();
        if (!live.ended && !recording.decide(live, 0, inputs)) break;
        Clock::time_point start = Clock::now();
        live.step(inputs);
        tally.step += seconds(start, Clock::now());
        ++tally.steps;
        tally.snapshot += timedCopy(kept[live.steps % kKept], live, tally, 0);
        if (live.steps >= kRestoreAhead) {
            tally.restore += timedCopy(ahead, kept[(live.steps - kRestoreAhead) % kKept], tally, 1);
            // Back to the live step for the next restore, untimed.
            ahead = live;
        }
        start = Clock::now();
        benchmark::DoNotOptimize(live.hash());
        tally.hash += seconds(start, Clock::now());
    }
}

void RealPlay(benchmark::State& state) {
    std::vector<Replay> games;
    for (const char* path : kRecorded) {
        Replay replay;
        std::string why;
        if (!Replay::load(path, replay, why)) {
            state.SkipWithError(why.c_str());
            return;
        }
        games.push_back(replay);
    }
    Tally tally;
    for (auto _ : state) {
        for (const Replay& replay : games) replayWithCopies(replay, tally);
    }
    const double steps = static_cast<double>(tally.steps);
    const long long copies = tally.copies[0] + tally.copies[1];
    const auto share = [](long long rebuilt, long long all) {
        return all ? 1.0 - static_cast<double>(rebuilt) / static_cast<double>(all) : 0.0;
    };
    state.counters["step_us"] = tally.step / steps * 1e6;
    state.counters["snapshot_us"] = tally.snapshot / steps * 1e6;
    state.counters["restore_us"] = tally.restore / steps * 1e6;
    state.counters["hash_us"] = tally.hash / steps * 1e6;
    state.counters["copies_per_step"] = (tally.snapshot + tally.restore + tally.hash) / tally.step;
    state.counters["in_place"] = share(tally.rebuilt[0] + tally.rebuilt[1], copies);
    state.counters["in_place_snapshots"] = share(tally.rebuilt[0], tally.copies[0]);
    state.counters["in_place_restores"] = share(tally.rebuilt[1], tally.copies[1]);
    state.counters["made_per_copy"] = copies ? static_cast<double>(tally.madeAnew) / static_cast<double>(copies) : 0.0;
}

// Entities: the game's own crowd and ten, twenty and fifty times it.
BENCHMARK(Step)->Arg(1)->Arg(10)->Arg(20)->Arg(50)->MeasureProcessCPUTime();
BENCHMARK(Snapshot)->Arg(1)->Arg(10)->Arg(20)->Arg(50)->MeasureProcessCPUTime();
BENCHMARK(Restore)->Arg(1)->Arg(10)->Arg(20)->Arg(50)->MeasureProcessCPUTime();
BENCHMARK(Clone)->Arg(1)->Arg(10)->Arg(20)->Arg(50)->MeasureProcessCPUTime();
BENCHMARK(Hash)->Arg(1)->Arg(10)->Arg(20)->Arg(50)->MeasureProcessCPUTime();
BENCHMARK(RealPlay)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
