/*
 * Runs a local game one step at a time: advance() gathers the seats' inputs, enters them in the
 * ledger, then steps the match.
 */
#include "session/LocalSession.h"

#include <utility>

LocalSession::LocalSession(Seat& hero1, Seat& hero2, std::function<unsigned()> newSeed)
    : Session(hero1, hero2), newSeed(std::move(newSeed)) {}

void LocalSession::started(double) { ledger = InputLedger(); }

void LocalSession::update(double) {
    if (!playing || state() != State::kPlaying || paused() != Pause::kNone) return;
    advance(true);
}

void LocalSession::advance(bool fresh) {
    given.clear();
    // After the end the heroes take nothing: the pause runs out on empty steps.
    if (!playing->ended) gather(given);
    ledger.tellBoth(given);
    if (fresh) runStep(given);
    else playing->step(given);
    // Kept on the ending step itself, while the session goes on until finished() holds.
    if (playing->endedThisStep()) keep(playing->result(playing->ending()));
    if (playing->finished()) finishWith(State::kFinished);
}
