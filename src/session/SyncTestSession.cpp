/*
 * Runs a step on gathered inputs, then has the rollback run up to `depth` steps again and compares
 * the digests. started() builds the rollback around the current match and hooks stepped() to it,
 * which records a digest on a first run and checks it on a rerun. A difference goes through
 * mismatch(), which reports it, keeps the game and ends it as broken.
 */
#include "session/SyncTestSession.h"

#include <cinttypes>
#include <cstdio>
#include <utility>

#include "system/FileWriter.h"

SyncTestSession::SyncTestSession(Seat& hero1, Seat& hero2, std::function<unsigned()> newSeed, int depth,
                                 const Replay* recorded)
    : Session(hero1, hero2), newSeed(std::move(newSeed)), depth(depth), recorded(recorded) {}

void SyncTestSession::started(double) {
    rolling = std::make_unique<Rollback<Match>>(game(), depth, true);
    rolling->afterStep = [this](std::uint32_t step, bool fresh) { stepped(step, fresh); };
    // Entry 0 is the state before any step, which puts every later digest one place after its step
    // number.
    digests.assign(1, playing->hash());
    apart = false;
}

void SyncTestSession::stepped(std::uint32_t step, bool fresh) {
    if (fresh) {
        // Whatever showing the step did to the state is in its digest: it must do nothing.
        if (freshStep) freshStep(*playing);
        digests.push_back(playing->hash());
        return;
    }
    const std::uint64_t digest = playing->hash();
    ++checked;
    // A rerun of step 4 is compared with digests[5]. After the first difference steps are still
    // counted but no longer reported.
    if (!apart && digest != digests[step + 1]) mismatch(step + 1, digests[step + 1], digest);
}

void SyncTestSession::update(double) {
    if (!rolling || state() != State::kPlaying || paused() != Pause::kNone) return;
    given.clear();
    if (!playing->ended && !gather(given)) {
        if (recorded) ended(playing->result(Replay::kLeft));
        // gather() has already emptied `pressed` into `given`, so the unplayed inputs are passed
        // from there.
        keep(playing->result(Replay::kLeft), &given);
        finishWith(State::kLeft);
        return;
    }
    rolling->inputs().tellBoth(given);
    rolling->run();
    // Read before the rerun, which rewinds and steps this same match.
    const bool endedNow = playing->endedThisStep(), finishedNow = playing->finished();
    const Replay::End end = playing->result(playing->ending());
    // The same steps again from the state `depth` before: the match must come back
    // to the very state it reached.
    const std::uint32_t now = rolling->step();
    // With a depth of 8, step 20 goes back to 12, while step 5 goes back to 0, where the unsigned
    // subtraction would wrap.
    rolling->runAgainFrom(now > static_cast<std::uint32_t>(depth) ? now - static_cast<std::uint32_t>(depth) : 0);
    // mismatch() has already kept and finished the game; going on could overwrite kBroken with
    // kFinished.
    if (apart) return;
    if (endedNow) ended(end);
    if (finishedNow) finishWith(State::kFinished);
}

void SyncTestSession::ended(const Replay::End& end) {
    if (recorded && end != recorded->end)
        std::fprintf(stderr, "the replay ended differently from the recorded game: %s instead of %s\n",
                     Replay::describe(end).c_str(), Replay::describe(recorded->end).c_str());
    if (!recorded) keep(end);
}

void SyncTestSession::mismatch(std::uint32_t step, std::uint64_t first, std::uint64_t again) {
    apart = true;
    char line[160];
    std::snprintf(line, sizeof line, "sync test: the state after step %" PRIu32 " ran again to digest %016" PRIx64
                  " instead of %016" PRIx64, step, again, first);
    std::fprintf(stderr, "%s\n", line);
    const std::string text = std::string(line) + "\nseed " + std::to_string(seedOfGame()) +
                             "\nversion " + version + "\n";
    std::string why;
    if (!mismatchFile.empty() && !FileWriter::write(mismatchFile, text, why))
        std::fprintf(stderr, "sync test: could not keep the mismatch: %s\n", why.c_str());
    keep(playing->result(Replay::kLeft));
    finishWith(State::kBroken, line);
}
