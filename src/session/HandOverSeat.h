#pragma once

#include <cstddef>

#include "replay/Replay.h"
#include "session/Seat.h"

// A seat that plays a kept game up to the step it was left at, then hands its hero to
// another seat: a game taken up again where it stopped. With a recording it gives every
// recorded input, both heroes' in their order, and the other seat must give nothing
// before the hand-over: a seat without one gives nothing before it and is steered by nobody.
class HandOverSeat : public Seat {
public:
    // `recording` may be null; `after` outlives this seat.
    HandOverSeat(const Replay* recording, int handOverStep, Seat& after)
        : recording(recording), handOverStep(handOverStep), after(after) {}

    bool steeredBy(int player) const override { return handedOver && after.steeredBy(player); }
    bool computer() const override { return after.computer(); }
    void restart() override;
    bool decide(const Match& match, int hero, StepInputs& into) override;

private:
    const Replay* recording;
    const int handOverStep;
    Seat& after;
    std::size_t nextInput = 0;
    bool handedOver = false;
};
