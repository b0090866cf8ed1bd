#pragma once

#include "replay/Replay.h"
#include "session/ComputerSeat.h"
#include "session/HandOverSeat.h"
#include "session/LocalSeat.h"
#include "session/LocalSession.h"

// A network game whose partner left, taken up again at this machine: the game kept when
// it was left runs again at once to where it stopped, then this machine's player goes on
// with the computer steering the partner's hero. It is kept from its start as one game,
// so its recording replays the whole of it.
class CarryOnSession : public LocalSession {
public:
    // `left`: the kept game, as it was left; `localHero`: this machine's hero (0 or 1).
    CarryOnSession(const Replay& left, int localHero);

protected:
    void started(double now) override;

private:
    Replay left;
    LocalSeat player{LocalSeat::kAnyPlayer};
    ComputerSeat computer;
    // The player's seat gives nothing before the hand-over and the computer's gives the
    // kept game's inputs, both heroes', so they come in their order.
    HandOverSeat playerSeat;
    HandOverSeat computerSeat;
};
