#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "match/Match.h"
#include "replay/Replay.h"
#include "rollback/Rollback.h"
#include "session/Session.h"

// A game played here, by the players or by a recording, that checks the rules on the
// way, as a rollback would stress them: after every step the state of `depth` steps
// before is put back, those steps run again, and each digest is compared with the
// one of the first run. The first difference stops the game with one line naming the
// step and both digests, kept in `mismatchFile` too.
class SyncTestSession : public Session {
public:
    static constexpr int kMaxDepth = 60;

    // newSeed: a new game's seed; `recorded`: the recording the seats play, whose end
    // is compared and whose game is not kept again (null: the players' own game).
    SyncTestSession(Seat& hero1, Seat& hero2, std::function<unsigned()> newSeed, int depth,
                    const Replay* recorded = nullptr);

    std::string mismatchFile;
    std::string version;

    void update(double now) override;
    // Steps run again and compared, over every game of this session.
    long long stepsChecked() const { return checked; }

protected:
    unsigned seed() override { return newSeed(); }
    void started(double now) override;
    bool counts() const override { return recorded == nullptr; }
    std::uint32_t confirmedSteps() const override { return rolling->confirmedSteps(); }
    const StepInputs& inputsAt(std::uint32_t step) const override { return rolling->inputsAt(step); }

private:
    void stepped(std::uint32_t step, bool fresh);
    void mismatch(std::uint32_t step, std::uint64_t first, std::uint64_t again);
    void ended(const Replay::End& end);

    std::function<unsigned()> newSeed;
    const int depth;
    const Replay* const recorded;
    std::unique_ptr<Rollback<Match>> rolling;
    // The digest after each step's first run: digests[s] is the state after step s - 1.
    std::vector<std::uint64_t> digests;
    bool apart = false;
    long long checked = 0;
    StepInputs given;
};
