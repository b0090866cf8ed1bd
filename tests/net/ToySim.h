#pragma once

#include <cstdint>

#include "input/StepInputs.h"

// A small deterministic game for the rollback's tests: two dots steered by held
// directions, coins dropped by the game's own generator, a score for attacks that
// land on a coin. The state depends on every input and on the generator, like the
// real game's, and is cheap enough to run thousands of games.
class ToySim {
public:
    struct Snapshot {
        int x[2] = {0, 0};
        int y[2] = {0, 0};
        int dx[2] = {0, 0};
        int dy[2] = {0, 0};
        int coinX = 0;
        int coinY = 0;
        int score = 0;
        std::uint32_t random = 1;
        std::uint32_t steps = 0;
    };

    explicit ToySim(std::uint32_t seed) { state.random = seed | 1u; }

    // A fault for the tests: at this step the game scores a point from nowhere.
    std::uint32_t nudgeAt = 0xFFFFFFFFu;

    void step(const StepInputs& inputs) {
        for (const StepInputs::Input& input : inputs.inputs) apply(input.hero, input.event);
        for (int hero = 0; hero < 2; ++hero) {
            state.x[hero] = wrap(state.x[hero] + state.dx[hero]);
            state.y[hero] = wrap(state.y[hero] + state.dy[hero]);
        }
        if (next() % 16 == 0) {
            state.coinX = static_cast<int>(next() % kSize);
            state.coinY = static_cast<int>(next() % kSize);
        }
        if (state.steps == nudgeAt) ++state.score;
        ++state.steps;
    }
    Snapshot snapshot() const { return state; }
    void restore(const Snapshot& saved) { state = saved; }
    std::uint64_t hash() const {
        std::uint64_t h = 1469598103934665603ull;
        auto mix = [&h](std::int64_t v) {
            for (int i = 0; i < 8; ++i) {
                h ^= static_cast<std::uint8_t>(v >> (8 * i));
                h *= 1099511628211ull;
            }
        };
        for (int hero = 0; hero < 2; ++hero) {
            mix(state.x[hero]);
            mix(state.y[hero]);
            mix(state.dx[hero]);
            mix(state.dy[hero]);
        }
        mix(state.coinX);
        mix(state.coinY);
        mix(state.score);
        mix(state.random);
        mix(state.steps);
        return h;
    }
    int score() const { return state.score; }

private:
    static constexpr int kSize = 64;

    static int wrap(int v) { return ((v % kSize) + kSize) % kSize; }
    std::uint32_t next() {
        state.random = state.random * 1664525u + 1013904223u;
        return state.random >> 8;
    }
    void apply(int hero, InputEvent event) {
        switch (event) {
        case UP_PRESSED: state.dy[hero] = -1; break;
        case DOWN_PRESSED: state.dy[hero] = 1; break;
        case UP_RELEASED: case DOWN_RELEASED: state.dy[hero] = 0; break;
        case LEFT_PRESSED: state.dx[hero] = -1; break;
        case RIGHT_PRESSED: state.dx[hero] = 1; break;
        case LEFT_RELEASED: case RIGHT_RELEASED: state.dx[hero] = 0; break;
        default:
            // An attack on the coin scores, and the generator is drawn whatever happens.
            if (state.x[hero] / 4 == state.coinX / 4 && state.y[hero] / 4 == state.coinY / 4) state.score += 10;
            state.score += static_cast<int>(next() % 3);
            break;
        }
    }

    Snapshot state;
};
