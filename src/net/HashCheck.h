#pragma once

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

// Tells when two machines' games have come apart. Every `interval` steps the state's
// hash is taken; once every input before that step is confirmed it is final, is sent
// to the partner and compared with the partner's own. One difference stops the game.
class HashCheck {
public:
    using Hashes = std::vector<std::pair<std::uint32_t, std::uint64_t>>;
    // More partner hashes than this waiting for the local game are not kept.
    static constexpr std::size_t kMaxWaiting = 64;

    explicit HashCheck(int interval) : every(interval > 0 ? interval : 1) {}

    bool due(std::uint32_t step) const { return step % static_cast<std::uint32_t>(every) == 0; }
    // The state at the start of `step` as it was just simulated (maybe from predictions).
    void computed(std::uint32_t step, std::uint64_t hash) { tentative[step] = hash; }
    // Every step before `confirmedStep` is confirmed and simulated: the hashes up to it
    // are final. Appends those to send, each once.
    void confirm(std::uint32_t confirmedStep, Hashes& toSend);
    // Every hash up to `step` is final and was compared before: none is sent again.
    void settled(std::uint32_t step);
    // The partner's final hash of a step.
    void partner(std::uint32_t step, std::uint64_t hash);

    bool mismatch() const { return apart; }
    // The first step whose hashes differed.
    std::uint32_t mismatchStep() const { return apartAt; }
    // The two hashes of the mismatch step: this machine's and the partner's.
    std::uint64_t mismatchOurs() const { return apartOurs; }
    std::uint64_t mismatchTheirs() const { return apartTheirs; }
    // The local final hash of a step, if there is one.
    bool finalHash(std::uint32_t step, std::uint64_t& hash) const;

private:
    void compare(std::uint32_t step);

    int every;
    std::map<std::uint32_t, std::uint64_t> tentative;
    std::map<std::uint32_t, std::uint64_t> finals;
    std::map<std::uint32_t, std::uint64_t> theirs;
    bool apart = false;
    std::uint32_t apartAt = 0;
    std::uint64_t apartOurs = 0;
    std::uint64_t apartTheirs = 0;
};
