#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "match/Match.h"
#include "net/NetPlay.h"
#include "replay/Replay.h"
#include "session/Session.h"

class Connection;

// A game played on two machines: this machine's seat steers its hero, the partner's
// seat the other, and the match runs under rollback. Whatever a guess about the
// partner decided is taken back when the partner's inputs say otherwise, so the end
// counts only once both machines' inputs up to it are known, and a game cut short is
// kept as far as it is known on both. A partner gone in the middle of the game may come
// back: the host holds the game meanwhile, and the machine coming back runs the game so
// far at once, silently, from the host's history; play goes on from there on both.
class NetworkSession : public Session {
public:
    // The seats in hero order: this machine's at connection.localHero().
    NetworkSession(Connection& connection, int inputDelay, Seat& hero1, Seat& hero2);

    // Where a game that came apart keeps the step it came apart at, with both hashes,
    // the version and the seed ("" nowhere), and the version this machine runs.
    std::string mismatchFile;
    std::string version;

    void update(double now) override;
    // The local player leaves: the partner is told, the game kept as both knew it.
    void leave() override;
    // Each player may pause a game this many times and this long in all; after that the
    // pause key does nothing and says why. A partner's pause past them is not followed.
    static constexpr int kPausesPerGame = 3;
    static constexpr double kPauseSecondsPerGame = 60.0;
    // How long a refused pause's reason shows.
    static constexpr double kRefusalSeconds = 3.0;

    // Pauses both machines (the partner sees "paused by your partner"), or goes on from
    // this player's own pause.
    bool pause(bool on) override;

    // The game's rollback, for measurements and tests; null before the first game.
    const NetPlay<Match>* play() const { return net.get(); }

    // Held for a partner gone, who may still come back: says so with the seconds left.
    std::string waitingLine() const override;
    // The game waits for the partner to come back.
    bool holding() const { return away; }

protected:
    unsigned seed() override;
    void started(double now) override;
    std::uint32_t confirmedSteps() const override { return keptSteps; }
    const StepInputs& inputsAt(std::uint32_t step) const override { return net->inputsAt(step); }

private:
    void heard();
    void stepped(std::uint32_t step);
    // The end is known on both machines' inputs; and the pause after it too.
    bool decided() const;
    bool finishedOnBoth() const;
    // Keeps the known game: whole once decided, else put back to its last step known
    // on both (or to where the partner kept it, when it left first) and kept as left there.
    void keepKnown();
    // Before telling the partner this machine leaves: sends what it may lack, keeps the game.
    void leaveKept();
    void keepMismatch() const;
    // Puts the game where both machines know it (see keepKnown) and sets keptSteps;
    // whether the whole game is known.
    bool settleKnown();
    // A new rollback for the game; on a game that goes on from its history, that runs first.
    void makePlay(const GameHistory* past);
    // The host tells its connection the confirmed steps before `to`, for a partner
    // coming back and for watchers.
    void feed(std::uint32_t to);
    // The partner went: the game stands where both knew it, for it to come back.
    void holdForPartner();
    // Held: the partner came back (the game goes on), or will not (it ends).
    void whileHeld(double now);

    static constexpr std::uint32_t kNever = 0xFFFFFFFFu;
    // Held still this long for a partner that answers but sends no inputs: the game ends.
    static constexpr double kGiveUpSeconds = 10.0;

    Connection& connection;
    const int inputDelay;
    std::unique_ptr<NetPlay<Match>> net;
    double lastTime = 0.0;
    // Steps run when the match ended and when its pause ran out, as the steps run so
    // far say (a correction may take them back); kNever before.
    std::uint32_t endStep = kNever;
    std::uint32_t finishStep = kNever;
    Replay::End end;
    bool flushed = false;
    std::uint32_t keptSteps = 0;
    // Since when the game has been held for the partner (-1: it is not).
    double waitingSince = -1.0;
    // The partner's pause message, followed within the partner's bounds.
    void partnerPaused(bool held);
    // Both players' pauses so far (this machine's player first) and seconds paused.
    int pauses[2] = {0, 0};
    double pausedSeconds[2] = {0.0, 0.0};
    // How long the refusal has shown.
    double refusalShown = 0.0;
    void tellPause(bool held);
    StepInputs given;
    // The partner went and the game is held for it.
    bool away = false;
    // The game so far is being run at once: its steps make no sound.
    bool catchingUp = false;
    // Host: the steps told to the connection; a step is told once it lies this far
    // behind the confirmed ones, past any step a partner leaving could keep the game at
    // (its last states, twice the window's, are kept for that).
    std::uint32_t fed = 0;
    static constexpr std::uint32_t kFeedBehind = 24;
    // The connection's comebacks this game has gone on from.
    unsigned comebacksSeen = 0;
    double secondsLeft = 0.0;
};
