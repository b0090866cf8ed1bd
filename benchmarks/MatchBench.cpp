// What a match costs to step, to copy (a snapshot), to put back (a restore) and to
// hash, at the game's own crowd and at twenty times as many monsters and pick-ups.
// Timed on the thread's processor clock; build in Release (benchmarks/run.sh).
#include <benchmark/benchmark.h>

#include <random>

#include "match/Match.h"

namespace {

const InputEvent kEvents[] = {UP_PRESSED, UP_RELEASED, LEFT_PRESSED, LEFT_RELEASED, RIGHT_PRESSED, RIGHT_RELEASED,
                              DOWN_PRESSED, DOWN_RELEASED, ATTACK_PRESSED};

// A game some seconds in, with `crowd` times the monsters and pick-ups.
Match playedMatch(int crowd) {
    Match match(4242);
    const std::size_t original = match.entities.size();
    for (int extra = 1; extra < crowd; ++extra) {
        for (std::size_t i = 2; i < original; ++i) {
            Entity* copy = match.entities[i]->clone();
            match.map.positionInside(copy);
            match.entities.push_back(copy);
        }
    }
    std::mt19937 keys(7);
    StepInputs inputs;
    for (int i = 0; i < 600 && !match.ended; ++i) {
        inputs.clear();
        if (keys() % 8 == 0) inputs.add(keys() % 2, kEvents[keys() % 9]);
        match.step(inputs);
    }
    return match;
}

void Step(benchmark::State& state) {
    const Match start = playedMatch(static_cast<int>(state.range(0)));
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

void Snapshot(benchmark::State& state) {
    const Match match = playedMatch(static_cast<int>(state.range(0)));
    Match slot = match;
    for (auto _ : state) {
        slot = match;
        benchmark::DoNotOptimize(slot.steps);
    }
}

void Restore(benchmark::State& state) {
    const Match saved = playedMatch(static_cast<int>(state.range(0)));
    Match match = saved;
    for (auto _ : state) {
        match = saved;
        benchmark::DoNotOptimize(match.steps);
    }
}

void Hash(benchmark::State& state) {
    const Match match = playedMatch(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(match.hash());
}

// Entities: the game's own crowd and twenty times it.
BENCHMARK(Step)->Arg(1)->Arg(20)->MeasureProcessCPUTime();
BENCHMARK(Snapshot)->Arg(1)->Arg(20)->MeasureProcessCPUTime();
BENCHMARK(Restore)->Arg(1)->Arg(20)->MeasureProcessCPUTime();
BENCHMARK(Hash)->Arg(1)->Arg(20)->MeasureProcessCPUTime();

}  // namespace

BENCHMARK_MAIN();
