#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "heroinput/InputEvent.h"
#include "match/Match.h"
#include "net/Rollback.h"
#include "replay/Replay.h"

class Connection;
class ReplayRecorder;

// The game screen's match played on two machines: the local player's inputs go out,
// the partner's come in, and the match runs under rolling. Whatever a guess about
// the partner decided is taken back when the partner's inputs say otherwise, so the
// end counts only once both machines' inputs up to it are known, and a game cut short
// is kept as far as it is known on both.
class NetworkGame {
public:
    NetworkGame(Connection& connection, int inputDelay);

    // The seed of the game the connection started: the host's.
    unsigned seed() const;
    int localHero() const;
    // A new game on `match`, made from seed(), at the machine's time `now` (seconds).
    void begin(Match& match, double now);
    // Told after every step run for the first time: its sounds are played then, and
    // never again when the step runs anew after a correction.
    std::function<void()> freshStep;

    // An input of the local player, for the local hero whichever keys or pad gave it.
    void addLocal(InputEvent event);
    // Hears the partner and runs the steps due by the machine's time `now`.
    void advance(double now);
    // Held at the window's edge until the partner's inputs come.
    bool waiting() const { return rolling && rolling->waiting(); }

    // The game ran to its end and its pause on both machines' known inputs.
    bool finished() const;
    // The game cannot go on: the partner left, the line went quiet, or the two games
    // came apart. The connection says why.
    bool broken() const;
    // The game's rollback, for measurements and tests; null before the first game.
    const Rollback<Match>* rollback() const { return rolling.get(); }

    // Where keep() writes the step at which the two games came apart, with both hashes,
    // the version and the seed ("" nowhere), and the version this machine runs.
    std::string mismatchFile;
    std::string version;

    // The local player leaves: the partner is told.
    void leave();

    // Hands the known game to the recorder and ends the recording: the whole game
    // once finished (the same on both machines), else the match is first put back to
    // its last step known on both and kept as left there. Games that came apart also
    // leave the step of the mismatch in mismatchFile, said on the standard error.
    void keep(ReplayRecorder& recorder);

private:
    void heard();
    void stepped(std::uint32_t step);
    void keepMismatch() const;

    static constexpr std::uint32_t kNever = 0xFFFFFFFFu;

    Connection& connection;
    const int inputDelay;
    Match* match = nullptr;
    std::unique_ptr<Rollback<Match>> rolling;
    double lastTime = 0.0;
    // Steps run when the match ended and when its pause ran out, as the steps run so
    // far say (a correction may take them back); kNever before.
    std::uint32_t endStep = kNever;
    std::uint32_t finishStep = kNever;
    Replay::End end;
    bool flushed = false;
};
