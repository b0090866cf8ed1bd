/*
 * Keeps a growing list of per-step inputs and moves it in and out of Past messages. Steps enter
 * singly through add or in batches through take, and leave through pack, which packEach calls
 * repeatedly until the end is reached. Step numbers are indexes into the list, so a batch has to
 * begin exactly at its current end.
 */
#include "net/GameHistory.h"

bool GameHistory::add(const StepInputs& step) {
    if (inputs.size() >= Message::kMaxHistory) return false;
    inputs.push_back(step);
    return true;
}

bool GameHistory::take(const Message& past) {
    if (past.kind != Message::kPast || past.first != steps() || past.counts.empty() ||
        past.first + past.counts.size() > Message::kMaxHistory || past.heroes.size() != past.events.size())
        return false;
    // Two passes: the first checks the whole message and the second appends, so a bad count or
    // hero in a late step leaves the history unchanged.
    std::size_t at = 0;
    for (const std::uint8_t count : past.counts) {
        int each[2] = {0, 0};
        if (at + count > past.events.size()) return false;
        for (std::size_t i = at; i < at + count; ++i) {
            if (past.heroes[i] > 1) return false;
            ++each[past.heroes[i]];
        }
        if ( each[0] > Message::kMaxEventsPerStep || each[1] > Message::kMaxEventsPerStep)
            return false;
        at += count;
    }
    at = 0;
    for (const std::uint8_t count : past.counts) {
        StepInputs& step = inputs.emplace_back();
        for (std::size_t i = at; i < at + count; ++i) step.add(past.heroes[i], past.events[i]);
        at += count;
    }
    return true;
}

std::uint32_t GameHistory::packEach(std::uint32_t from, const std::function<void(const Message&)>& send) const {
    Message past;
    // Progress needs pack to return more than it was given, so a single step's inputs must fit in
    // one message.
    while (from < steps()) {
        from = pack(from, steps(), past);
        send(past);
    }
    return steps();
}

std::uint32_t GameHistory::pack(std::uint32_t from, std::uint32_t to, Message& past) const {
    past.kind = Message::kPast;
    past.first = from;
    past.counts.clear();
    past.events.clear();
    past.heroes.clear();
    // Kind, first step and count, then an offset and the codes of each step with inputs.
    std::size_t bytes = 1 + 3 + 1;
    std::uint32_t step = from;
    for (; step < to && step < steps() && past.counts.size() < static_cast<std::size_t>(Message::kMaxSteps); ++step) {
        const std::vector<StepInputs::Input>& given = inputs[step].inputs;
        // An empty step adds nothing here, while one with 2 inputs adds 3 bytes: its offset and
        // two codes.
        const std::size_t more = given.empty() ? 0 : 1 + given.size();
        if (bytes + more > Message::kMaxBytes) break;
        bytes += more;
        past.counts.push_back(static_cast<std::uint8_t>(given.size()));
        for (const StepInputs::Input& input : given) {
            past.events.push_back(input.event);
            past.heroes.push_back(static_cast<std::uint8_t>(input.hero));
        }
    }
    return step;
}
