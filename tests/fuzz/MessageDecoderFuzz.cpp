// libFuzzer target: whatever a packet holds, the network decoder either refuses it or
// gives a message that encodes back to the very same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <vector>

#include "heroinput/InputEvent.h"
#include "net/Message.h"

namespace {

// Aborting makes libFuzzer report a crash and keep the input that caused it, and unlike assert it
// still works when NDEBUG is defined.
void require(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "message decoder: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // One message serves all inputs, so decode has to replace whatever an earlier packet left in
    // it.
    static Message message;
    if (!Message::decode(data, size, message)) return 0;
    require(size <= Message::kMaxBytes, "an oversized packet accepted");
    if (message.kind == Message::kInputs) {
        require(message.counts.size() <= static_cast<std::size_t>(Message::kMaxSteps), "too many steps");
        // Events lie in one flat list and counts says how many belong to each step: counts of 2, 0
        // and 1 need exactly three events.
        std::size_t events = 0;
        for (std::uint8_t n : message.counts) {
            require(n <= Message::kMaxEventsPerStep, "too many inputs in a step");
            events += n;
        }
        require(events == message.events.size(), "counts and inputs disagree");
        for (InputEvent event : message.events) require(isInputCode(event), "an unknown input");
    }
    std::vector<std::uint8_t> bytes;
    message.encode(bytes);
    // The size is compared first because std::equal walks the length of bytes and would read past
    // data if the encoding were longer.
    require(bytes.size() == size && std::equal(bytes.begin(), bytes.end(), data), "encodes to other bytes");
    return 0;
}
