#include "net/InputLedger.h"

#include <algorithm>

#include "net/Message.h"

namespace {
// A game of 90 s is 5400 steps: room for it is made once.
constexpr std::size_t kReservedSteps = 6000;
constexpr std::uint32_t kMaxLead = 2 * Message::kMaxSteps;
}  // namespace

InputLedger::InputLedger(int localHero, int inputDelay)
    : local(localHero), remote(1 - localHero), delay(inputDelay) {
    steps.reserve(kReservedSteps);
    pending.reserve(Message::kMaxEventsPerStep);
    // The first steps come before any local input can: they are empty on both machines.
    for (int s = 0; s < delay; ++s) sealLocal(static_cast<std::uint32_t>(s));
}

StepInputs& InputLedger::slot(std::uint32_t step) {
    if (steps.size() <= step) steps.resize(step + 1);
    return steps[step];
}

const StepInputs& InputLedger::at(std::uint32_t step) const {
    // The partner's part of a step past remoteEnd is never filled: predicted empty.
    return step < steps.size() ? steps[step] : empty;
}

void InputLedger::place(StepInputs& inputs, int hero, const InputEvent* events, std::size_t count) {
    // Each hero's part of a step is placed once. Hero 1's inputs come first on both
    // machines, whichever arrived first: the order decides what a swap redirects.
    const auto where = hero == 0 ? inputs.inputs.begin() : inputs.inputs.end();
    const auto at = inputs.inputs.insert(where, count, StepInputs::Input{hero, InputEvent()});
    for (std::size_t i = 0; i < count; ++i) at[static_cast<std::ptrdiff_t>(i)].event = events[i];
}

void InputLedger::addLocal(InputEvent event) { pending.push_back(event); }

void InputLedger::sealLocal(std::uint32_t step) {
    if (step != localSealed) return;
    // More than a step carries waits for the next one, in order: nothing is lost.
    const std::size_t taken = std::min<std::size_t>(pending.size(), Message::kMaxEventsPerStep);
    place(slot(step), local, pending.data(), taken);
    pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(taken));
    ++localSealed;
}

std::uint32_t InputLedger::receive(const Message& message) {
    partnerHas = std::max(partnerHas, std::min(message.ack, localSealed));
    std::uint32_t firstNonEmpty = kNone;
    std::size_t at = 0;
    for (std::size_t i = 0; i < message.counts.size(); ++i) {
        const std::uint32_t step = message.first + static_cast<std::uint32_t>(i);
        const int n = message.counts[i];
        if (at + n > message.events.size()) break;
        // An honest partner is never far ahead of the local steps; a hostile one may
        // not make the ledger grow without end.
        if (step == remoteKnown && step < localSealed + kMaxLead) {
            place(slot(step), remote, message.events.data() + at, n);
            if (n > 0 && firstNonEmpty == kNone) firstNonEmpty = step;
            ++remoteKnown;
        }
        at += n;
    }
    return firstNonEmpty;
}

void InputLedger::fill(Message& message, std::uint32_t first) const {
    message.kind = Message::kInputs;
    message.ack = remoteKnown;
    message.first = first;
    message.counts.clear();
    message.events.clear();
    const std::uint32_t last = std::min<std::uint32_t>(localSealed, first + Message::kMaxSteps);
    for (std::uint32_t step = first; step < last; ++step) {
        std::uint8_t count = 0;
        for (const StepInputs::Input& input : steps[step].inputs) {
            if (input.hero != local) continue;
            message.events.push_back(input.event);
            ++count;
        }
        message.counts.push_back(count);
    }
}

bool InputLedger::localInputsIn(std::uint32_t first, std::uint32_t end) const {
    for (std::uint32_t step = first; step < std::min<std::uint32_t>(end, localSealed); ++step)
        for (const StepInputs::Input& input : steps[step].inputs)
            if (input.hero == local) return true;
    return false;
}
