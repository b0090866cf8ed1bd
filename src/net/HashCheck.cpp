/*
 * Pairs local and partner hashes by step, whichever arrives first. Local ones move from tentative
 * to finals, and partner ones wait in theirs until compare finds both.
 */
#include "net/HashCheck.h"

void HashCheck::confirm(std::uint32_t confirmedStep, Hashes& toSend) {
    while (!tentative.empty() && tentative.begin()->first <= confirmedStep) {
        const auto done = tentative.begin();
        finals[done->first] = done->second;
        toSend.emplace_back(done->first, done->second);
        compare(done->first);
        tentative.erase(done);
    }
}

void HashCheck::settled(std::uint32_t step) {
    while (!tentative.empty() && tentative.begin()->first <= step) {
        // insert keeps a final hash already there, and nothing is compared or sent.
        finals.insert(*tentative.begin());
        tentative.erase(tentative.begin());
    }
}

void HashCheck::partner(std::uint32_t step, std::uint64_t hash) {
    // A full map still takes a new value for a step it already holds.
    if (!due(step) || (theirs.size() >= kMaxWaiting && theirs.count(step) == 0)) return;
    theirs[step] = hash;
    compare(step);
}

void HashCheck::compare(std::uint32_t step) {
    const auto mine = finals.find(step);
    const auto other = theirs.find(step);
    if (mine == finals.end() || other == theirs.end()) return;
    // Steps can be compared out of order, so the lowest differing one is kept.
    if (mine->second != other->second && (!apart || step < apartAt)) {
        apart = true;
        apartAt = step;
        apartOurs = mine->second;
        apartTheirs = other->second;
    }
    theirs.erase(other);
}

bool HashCheck::finalHash(std::uint32_t step, std::uint64_t& hash) const {
    const auto found = finals.find(step);
    if (found == finals.end()) return false;
    hash = found->second;
    return true;
}
