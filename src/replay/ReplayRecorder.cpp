/*
 * Collects one game in memory between begin() and finish(), which saves it to each path.
 */
#include "replay/ReplayRecorder.h"

#include <cstdio>
#include <utility>

namespace {
// A long game of busy players stays within this without growing the list.
constexpr std::size_t kExpectedInputs = 4096;
}  // namespace

ReplayRecorder::ReplayRecorder(std::vector<std::string> paths) : paths(std::move(paths)) {
    // Later games use the same room, as clear() keeps the vector's capacity.
    game.inputs.reserve(kExpectedInputs);
}

void ReplayRecorder::begin(unsigned seed, int class1, int class2) {
    game.seed = seed;
    game.classes[0] = class1;
    game.classes[1] = class2;
    game.inputs.clear();
    game.end = Replay::End();
    recording = true;
}

void ReplayRecorder::input(int step, int hero, InputEvent event) {
    // Past kMaxInputs new inputs are dropped while the game stays open, so finish() still saves
    // what came before.
    if (!recording || game.inputs.size() >= static_cast<std::size_t>(Replay::kMaxInputs)) return;
    game.inputs.push_back({step, hero, event});
}

void ReplayRecorder::inputs(int step, const StepInputs& given) {
    for (const StepInputs::Input& in : given.inputs) input(step, in.hero, in.event);
}

void ReplayRecorder::finish(const Replay::End& end) {
    if (!recording) return;
    // Cleared before saving, so a second finish() writes nothing until begin() is called again.
    recording = false;
    game.end = end;
    for (const std::string& path : paths) {
        std::string why;
        // A failed path does not keep the later ones from being written.
        if (!game.save(path, why)) std::fprintf(stderr, "could not keep the replay: %s\n", why.c_str());
    }
}
