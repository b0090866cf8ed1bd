#pragma once

#include "replay/Replay.h"
#include "session/RecordingSeat.h"
#include "session/Session.h"

// A recorded game played again, a step a pass of the game loop, its end compared with
// the recorded one (a replay that drifted says so in one line on stderr). It ends
// where the recording was left, is never recorded again, and its result is only shown.
class ReplaySession : public Session {
public:
    explicit ReplaySession(const Replay& replay);

    void update(double now) override;
    // The players leave the replay: it stops, kept nowhere.
    void leave() override;
    // The replayed game ended as the recorded one: so far, and at its end.
    bool faithful() const { return same; }

protected:
    unsigned seed() override { return recording.replay().seed; }
    void started(double now) override;
    bool counts() const override { return false; }
    std::uint32_t confirmedSteps() const override { return 0; }
    const StepInputs& inputsAt(std::uint32_t) const override { return given; }

private:
    void check(const Replay::End& end);

    RecordingSeat recording;
    StepInputs given;
    bool same = true;
};
