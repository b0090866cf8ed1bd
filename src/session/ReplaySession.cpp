/*
 * Plays a recorded game one step per update(), whatever the clock says, and compares the end it
 * reaches with the recorded one.
 */
#include "session/ReplaySession.h"

#include <cstdio>

// The base receives the address of `recording` before that member is constructed, so it may store
// it but not call it.
ReplaySession::ReplaySession(const Replay& replay) : Session(recording, recording), recording(replay) {}

void ReplaySession::started(double) { same = true; }

void ReplaySession::check(const Replay::End& end) {
    const Replay::End& recorded = recording.replay().end;
    if (end == recorded) return;
    same = false;
    std::fprintf(stderr, "the replay ended differently from the recorded game: %s instead of %s\n",
                 Replay::describe(end).c_str(), Replay::describe(recorded).c_str());
}

void ReplaySession::update(double) {
    if (!playing || state() != State::kPlaying || paused() != Pause::kNone) return;
    given.clear();
    // Once the match has ended the seat is not asked again: the remaining steps run on empty
    // inputs until finished().
    if (!playing->ended && !gather(given)) {
        check(playing->result(Replay::kLeft));
        finishWith(State::kLeft);
        return;
    }
    runStep(given);
    if (playing->endedThisStep()) check(playing->result(playing->ending()));
    if (playing->finished()) finishWith(State::kFinished);
}

void ReplaySession::leave() {
    // Kept, it would be a game of no inputs cut where it was left, over the last game's file.
    if (playing && state() == State::kPlaying) finishWith(State::kLeft);
}
