// libFuzzer target: whatever a replay file holds, the reader either refuses it with a
// one-line reason or gives a game it can write back and read again the same.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "replay/Replay.h"

namespace {

void require(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "replay reader: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    Replay replay;
    std::string why;
    if (!Replay::parse(text, replay, why)) {
        require(!why.empty() && why.find('\n') == std::string::npos, "a refusal without a one-line reason");
        return 0;
    }
    require(replay.classes[0] != replay.classes[1], "two heroes of one class");
    for (std::size_t i = 0; i < replay.inputs.size(); ++i) {
        const Replay::Input& input = replay.inputs[i];
        require(input.hero == 0 || input.hero == 1, "a third hero");
        require(i == 0 || replay.inputs[i - 1].step <= input.step, "steps going back");
        require(input.step <= replay.end.step, "an input after the end");
    }
    Replay again;
    require(Replay::parse(replay.text(), again, why), "written game does not read back");
    require(again.seed == replay.seed && again.inputs == replay.inputs && again.end == replay.end &&
                again.classes[0] == replay.classes[0] && again.classes[1] == replay.classes[1],
            "written game reads back different");
    return 0;
}
