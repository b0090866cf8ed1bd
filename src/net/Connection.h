#pragma once

#include <cstdint>
#include <vector>

#include "heroinput/StepInputs.h"
#include "net/Link.h"
#include "net/Message.h"

// The connection to the partner's machine as a running network game uses it: the
// game's messages both ways, whether the partner is still there, and how it ends.
// ENet between two machines; the tests' in-memory network plays it on a test clock.
class GameHistory;

class Connection : public Link {
public:
    // Sends and receives what is due; never waits.
    virtual void service() = 0;
    // Inputs, hashes and pauses received since the game last took them.
    virtual std::vector<Message>& gameMessages() = 0;
    // The partner left, the line went quiet, or the games came apart: no more game.
    virtual bool closed() const = 0;
    // The two games came apart at this step: the partner is told, the connection closes.
    virtual void apart(std::uint32_t step) = 0;
    // The local player leaves the game, kept to `keptSteps`: the partner is told, and
    // keeps it to the same step.
    virtual void quit(std::uint32_t keptSteps) = 0;
    // The partner sent nothing the game could use for too long: it is told, as on quit.
    virtual void giveUp(std::uint32_t keptSteps) = 0;
    // The partner left first, keeping the game to `steps`.
    virtual bool partnerKept(std::uint32_t& steps) const = 0;
    // 0: this machine steers hero 1 (the host), 1: hero 2.
    virtual int localHero() const = 0;
    // The seed the game started with: the host's.
    virtual std::uint32_t seed() const = 0;

    // Host: the game's next step known on both machines for good, in order from its
    // first: what a partner coming back is given, and watchers.
    virtual void confirmed(const StepInputs& inputs) { (void)inputs; }
    // Host: the partner went in the middle of the game and may come back; how long it
    // still may. The connection is not closed meanwhile.
    virtual bool partnerAway(double& secondsLeft) const {
        (void)secondsLeft;
        return false;
    }
    // Host: the game is held where both machines knew it, and its history told up to
    // there: a partner coming back may be given it.
    virtual void gameHeld() {}
    // Host: stops waiting for the partner to come back; the connection closes.
    virtual void stopWaiting() {}
    // The game is over on both machines: a partner going now does not hold it.
    virtual void gameOver() {}
    // How many times the partner came back into the running game (host), or this
    // machine came back into the host's (joiner); the game then goes on from
    // resumed(), its history so far, which is null in a game started afresh.
    virtual unsigned comebacks() const { return 0; }
    virtual const GameHistory* resumed() const { return nullptr; }
};
