#pragma once

#include "partner/Partner.h"
#include "session/Seat.h"

// A hero steered by the computer, as a partner for the player beside it. It gives its
// hero the same inputs a player would, decided from the match alone, so a game with it
// is kept and replayed like any other.
class ComputerSeat : public Seat {
public:
    bool computer() const override { return true; }
    void restart() override { partner.restart(); }
    bool decide(const Match& match, int hero, StepInputs& into) override;

private:
    Partner partner;
};
