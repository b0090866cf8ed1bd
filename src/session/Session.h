#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "heroinput/InputEvent.h"
#include "heroinput/StepInputs.h"
#include "match/Match.h"
#include "replay/Replay.h"
#include "session/GameResult.h"

class ReplayRecorder;
class Seat;

// One way of playing a game: it owns the running match and everything that feeds it,
// starts the match from its seed, takes this machine's presses through the two heroes'
// seats and advances by whole steps. Whoever shows the match asks it nothing about how
// it is fed: only how it stands, and to be told of every step that ran for the first
// time (sounds play then, never again when a step runs anew). Every kind keeps the
// game it played the same way: its confirmed inputs, written when the game ends or
// is left.
class Session {
public:
    enum class State {
        kPlaying,
        // Held until the partner's inputs come; the game goes on by itself after.
        kWaiting,
        // Ran to its end and the pause after it: the result can be shown.
        kFinished,
        // Left before its end: by the players, or where its recording was left.
        kLeft,
        // Cannot go on: problem() says why.
        kBroken,
    };
    // Who holds the game still: nobody, a player at this machine, or the partner's.
    enum class Pause { kNone, kHere, kPartner };

    // Each hero's seat, owned by whoever made the session and outliving it.
    Session(Seat& hero1, Seat& hero2);
    virtual ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Where the games played are kept; none: not kept.
    ReplayRecorder* recorder = nullptr;
    // Told after each step that ran for the first time, with the match just after it.
    std::function<void(const Match&)> freshStep;

    // A new game at the machine's time `now` (seconds).
    void begin(double now);
    // Player `player` (0 or 1: a key set, or the pad that goes with it) gave `event`.
    void press(int player, InputEvent event);
    // One pass of the game loop at the machine's time `now`: runs the steps due.
    virtual void update(double now) = 0;
    // The players leave before the end, or the program ends: the game is kept as left.
    virtual void leave();
    // A player here pauses the game (`on`) or goes on from their own pause. Paused,
    // nothing steps and nothing is recorded: the game and its clock stand still, and
    // the recording is the game as if it never paused. False when refused, with the
    // reason in pauseRefused().
    virtual bool pause(bool on);
    Pause paused() const { return pausedBy; }
    const std::string& pauseRefused() const { return refusal; }
    // What the game waits for, while it waits; "" for the partner's inputs.
    virtual std::string waitingLine() const { return std::string(); }
    // Whether this machine only watches the game, played elsewhere.
    virtual bool watched() const { return false; }
    // A word the game is shown with, as a watcher's "WATCHING"; "" for none.
    virtual std::string mark() const { return std::string(); }

    // Between games: hero `hero` (0 or 1) is steered by `seat` from the next begin on,
    // owned by whoever made the session and outliving it.
    void seatHero(int hero, Seat& seat) { seats[hero] = &seat; }
    // Whether the computer steers hero `hero`, for the players to see.
    bool steeredByComputer(int hero) const;

    // The match being played; null before the first begin.
    const Match* match() const { return playing.get(); }
    State state() const { return now; }
    const std::string& problem() const { return why; }
    // The finished game's result for the game-over screen.
    GameResult result() const;

protected:
    // The seed of the next game, and what else a kind does at a new game.
    virtual unsigned seed() = 0;
    virtual void started(double now) { (void)now; }
    // Whether a result of this kind may enter the table: a replay's is only shown.
    virtual bool counts() const { return true; }
    // The steps known for good and their inputs, which a kept game holds.
    virtual std::uint32_t confirmedSteps() const = 0;
    virtual const StepInputs& inputsAt(std::uint32_t step) const = 0;

    // Takes the presses since the last step, then what each seat decides, into `into`:
    // the inputs of the step about to run. False when a seat has no more to give.
    bool gather(StepInputs& into);
    // Runs one step of the match for the first time on `inputs`.
    void runStep(const StepInputs& inputs);
    // Writes the kept game: every confirmed step, what was pressed for the step after
    // them (`waiting`, when left between two steps), and how it ended.
    void keep(const Replay::End& end, const StepInputs* waiting = nullptr);
    void finishWith(State state, const std::string& problem = std::string());

    Match& game() { return *playing; }
    unsigned seedOfGame() const { return gameSeed; }
    Seat* seats[2];
    std::unique_ptr<Match> playing;
    // What was pressed since the last step, in its order.
    StepInputs pressed;
    Pause pausedBy = Pause::kNone;
    std::string refusal;

private:
    State now = State::kPlaying;
    std::string why;
    bool kept = false;
    unsigned gameSeed = 0;
    int startClasses[2] = {0, 0};
};
