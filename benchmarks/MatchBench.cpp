// What a match costs to step, to copy (a snapshot), to put back (a restore) and to
// hash, at the game's own crowd and at twenty times as many monsters and pick-ups.
// Snapshot and restore copy the way the network game does: into a match that holds
// the same game some steps away. Timed on the thread's processor clock; build in
// Release (benchmarks/run.sh).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <new>
#include <random>

#include "match/Match.h"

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
constexpr int kRestoreAhead = 8;

// A game with `crowd` times the monsters and pick-ups, and a player's keys.
class Played {
public:
    explicit Played(int crowd) : match(4242), keys(7) {
        const std::size_t original = match.entities.size();
        for (int extra = 1; extra < crowd; ++extra) {
            for (std::size_t i = 2; i < original; ++i) {
                Entity* copy = match.entities[i]->clone();
                match.map.positionInside(copy);
                match.entities.push_back(copy);
            }
        }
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

void Step(benchmark::State& state) {
    const Match start = Played(static_cast<int>(state.range(0))).run(kPlayed).match;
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
    for (auto _ : state) {
        const Match copy = match;
        benchmark::DoNotOptimize(copy.steps);
    }
}

void Hash(benchmark::State& state) {
    const Match match = Played(static_cast<int>(state.range(0))).run(kPlayed).match;
    for (auto _ : state) benchmark::DoNotOptimize(match.hash());
}

// Entities: the game's own crowd and twenty times it.
BENCHMARK(Step)->Arg(1)->Arg(20)->MeasureProcessCPUTime();
BENCHMARK(Snapshot)->Arg(1)->Arg(20)->MeasureProcessCPUTime();
BENCHMARK(Restore)->Arg(1)->Arg(20)->MeasureProcessCPUTime();
BENCHMARK(Clone)->Arg(1)->Arg(20)->MeasureProcessCPUTime();
BENCHMARK(Hash)->Arg(1)->Arg(20)->MeasureProcessCPUTime();

}  // namespace

BENCHMARK_MAIN();
