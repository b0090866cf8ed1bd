#pragma once

#include <cstdint>
#include <string>

#include "net/GameHistory.h"
#include "session/Seat.h"
#include "session/Session.h"

class Connection;

// A game watched on a machine that does not play it: the host sends its confirmed
// inputs (a Resume, then the history in Past messages, then Kept once the game is
// over), and the same game runs here from them a few steps behind the host, at the
// game's pace, never past what came. Far behind, as on coming in during a game, it runs
// silently to near the present first, then with its sounds. Nobody here steers a hero
// nor pauses the game. It is kept as the players keep it: whole when it ran to its
// end, else to the step the host kept it at; its result is only shown.
class WatchSession : public Session {
public:
    explicit WatchSession(Connection& connection);

    // Steps run a second, as the players' machines run them.
    static constexpr double kStepsPerSecond = 60.0;
    // How many steps it keeps in hand before it shows them, so the history, which comes
    // a few times a second, plays without a jolt.
    static constexpr std::uint32_t kInHand = 15;
    // Further behind than this it runs silently up to kInHand of the present; more than
    // three times kInHand behind, it runs twice as fast.
    static constexpr std::uint32_t kFarBehind = 180;
    // Run dry this long, it says it waits for the players.
    static constexpr double kStarvedSeconds = 0.5;

    void update(double now) override;
    // The watcher goes: the host is told at once; the game is kept as far as it ran here.
    void leave() override;
    // The players pause the game, not a watcher.
    bool pause(bool on) override;
    std::string waitingLine() const override { return "waiting for the players"; }
    bool watched() const override { return true; }
    std::string mark() const override { return "WATCHING"; }

    // Steps received and not yet run, for tests.
    std::uint32_t behind() const;

protected:
    unsigned seed() override;
    void started(double now) override;
    bool counts() const override { return false; }
    std::uint32_t confirmedSteps() const override { return keptSteps; }
    const StepInputs& inputsAt(std::uint32_t step) const override { return history.at(step); }

private:
    // Takes this game's messages from the connection, up to its Kept; false when one
    // does not follow the history.
    bool take();
    // Runs the next step, with its sounds or silently; false once the game is over here.
    bool next(bool loud);
    // The steps it may run now: all that came, and no further than where the host kept a
    // game that did not run to its end.
    std::uint32_t limit() const;
    void keepAt(std::uint32_t steps, const Replay::End& end);

    Connection& connection;
    Seat nobody;
    GameHistory history;
    std::uint32_t resumedAt = 0;
    // The host's Kept, once it came.
    bool over = false;
    std::uint32_t hostKept = 0;
    // The steps the kept game holds.
    std::uint32_t keptSteps = 0;
    double lastTime = 0.0;
    // Steps due by the clock and not yet run.
    double due = 0.0;
    // Waiting until kInHand steps are in hand: at the start, and after running dry.
    bool filling = true;
    double dryFor = 0.0;
};
