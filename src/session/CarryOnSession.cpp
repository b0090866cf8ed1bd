#include "session/CarryOnSession.h"

CarryOnSession::CarryOnSession(const Replay& kept, int localHero)
    : LocalSession(localHero == 0 ? playerSeat : computerSeat, localHero == 0 ? computerSeat : playerSeat,
                   [this] { return left.seed; }),
      left(kept),
      playerSeat(nullptr, kept.end.step, player),
      computerSeat(&left, kept.end.step, computer) {
}

void CarryOnSession::started(double now) {
    LocalSession::started(now);
    // The kept part runs at once and in silence: it was played and heard already.
    while (playing->steps < left.end.step && !playing->ended) advance(false);
}
