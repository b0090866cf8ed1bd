#include "session/NetworkSession.h"

#include <cinttypes>
#include <cstdio>
#include <vector>

#include "net/Connection.h"
#include "net/GameHistory.h"
#include "net/Message.h"
#include "system/FileWriter.h"

NetworkSession::NetworkSession(Connection& connection, int inputDelay, Seat& hero1, Seat& hero2)
    : Session(hero1, hero2), connection(connection), inputDelay(inputDelay) {}

unsigned NetworkSession::seed() { return connection.seed(); }

void NetworkSession::started(double now) {
    lastTime = now;
    endStep = finishStep = kNever;
    end = Replay::End();
    flushed = false;
    keptSteps = 0;
    waitingSince = -1.0;
    pauses[0] = pauses[1] = 0;
    pausedSeconds[0] = pausedSeconds[1] = 0.0;
    refusalShown = 0.0;
    away = false;
    fed = 0;
    comebacksSeen = connection.comebacks();
    makePlay(connection.resumed());
}

void NetworkSession::makePlay(const GameHistory* past) {
    NetPlay<Match>::Settings settings;
    settings.localHero = connection.localHero();
    settings.inputDelay = inputDelay;
    settings.resuming = past != nullptr;
    net = std::make_unique<NetPlay<Match>>(game(), connection, settings);
    net->afterStep = [this](std::uint32_t step, bool fresh) {
        stepped(step);
        if (fresh && freshStep && !catchingUp) freshStep(*playing);
    };
    if (!past) return;
    catchingUp = true;
    net->catchUp(*past);
    catchingUp = false;
    fed = past->steps();
}

void NetworkSession::feed(std::uint32_t to) {
    for (; fed < to; ++fed) connection.confirmed(net->inputsAt(fed));
}

void NetworkSession::holdForPartner() {
    // A game whose end both knew is kept whole, as without waiting.
    if (decided()) {
        connection.stopWaiting();
        return;
    }
    settleKnown();
    feed(net->step());
    connection.gameHeld();
    away = true;
    pausedBy = Pause::kNone;
    waitingSince = -1.0;
}

void NetworkSession::whileHeld(double now) {
    lastTime = now;
    if (connection.comebacks() != comebacksSeen && connection.resumed()) {
        // Both machines now run the game afresh from the same history.
        comebacksSeen = connection.comebacks();
        playing = std::make_unique<Match>(seedOfGame());
        endStep = finishStep = kNever;
        makePlay(connection.resumed());
        away = false;
        finishWith(State::kPlaying);
        return;
    }
    if (connection.closed()) {
        keepKnown();
        finishWith(State::kBroken);
        return;
    }
    finishWith(State::kWaiting);
}

std::string NetworkSession::waitingLine() const {
    if (!away) return std::string();
    return "waiting for partner to come back " + std::to_string(static_cast<int>(secondsLeft + 0.999)) + " s";
}

void NetworkSession::heard() {
    std::vector<Message>& messages = connection.gameMessages();
    for (const Message& message : messages) {
        if (message.kind == Message::kPause) partnerPaused(message.held);
        else net->receive(message);
    }
    messages.clear();
    // Found here, or by the partner first (the step is then named here too).
    if (net->desynced()) connection.apart(net->desyncStep());
}

bool NetworkSession::pause(bool on) {
    // Held for a partner gone, there is nobody to pause with.
    if (!net || away || (state() != State::kPlaying && state() != State::kWaiting)) return false;
    // The partner's pause is theirs to end.
    if (pausedBy == Pause::kPartner) return on;
    if (on == (pausedBy == Pause::kHere)) return true;
    if (!on) {
        pausedBy = Pause::kNone;
        tellPause(false);
        return true;
    }
    refusal.clear();
    refusalShown = 0.0;
    if (pauses[0] >= kPausesPerGame) refusal = "no pauses left: three a game";
    else if (pausedSeconds[0] >= kPauseSecondsPerGame) refusal = "no pause time left: a minute a game";
    if (!refusal.empty()) return false;
    ++pauses[0];
    pausedBy = Pause::kHere;
    tellPause(true);
    return true;
}

void NetworkSession::tellPause(bool held) {
    Message message;
    message.kind = Message::kPause;
    message.held = held;
    connection.send(message, true);
}

void NetworkSession::partnerPaused(bool held) {
    if (!held) {
        if (pausedBy == Pause::kPartner) pausedBy = Pause::kNone;
        return;
    }
    // Beyond the partner's share the game goes on here, as it does on theirs.
    if (pausedBy != Pause::kNone || pauses[1] >= kPausesPerGame || pausedSeconds[1] >= kPauseSecondsPerGame) return;
    ++pauses[1];
    pausedBy = Pause::kPartner;
}

void NetworkSession::update(double now) {
    if (!net || (state() != State::kPlaying && state() != State::kWaiting)) return;
    // The game keeps the machine's own time, as the partner does, whatever the loop skipped.
    const double seconds = now - lastTime;
    lastTime = now;
    if (!refusal.empty() && (refusalShown += seconds) >= kRefusalSeconds) refusal.clear();
    // Every press here is the local player's, whichever keys or pad gave it; those made
    // while paused wait for the game to go on.
    given.clear();
    if (pausedBy == Pause::kNone) gather(given);
    if (away) {
        // What is pressed while the partner is away counts for nothing.
        connection.service();
        connection.gameMessages().clear();
        connection.partnerAway(secondsLeft);
        whileHeld(now);
        return;
    }
    for (const StepInputs::Input& input : given.inputs)
        if (input.hero == connection.localHero()) net->addLocal(input.event);
    connection.service();
    heard();
    if (connection.partnerAway(secondsLeft)) {
        holdForPartner();
        if (away) {
            finishWith(State::kWaiting);
            return;
        }
    }
    if (pausedBy != Pause::kNone) {
        const int who = pausedBy == Pause::kHere ? 0 : 1;
        pausedSeconds[who] += seconds;
        if (pausedSeconds[who] >= kPauseSecondsPerGame) {
            // A pause's minute ran out: the game goes on on both machines, each by itself.
            if (pausedBy == Pause::kHere) {
                refusal = "the pause time is used up: a minute a game";
                tellPause(false);
            }
            refusalShown = 0.0;
            pausedBy = Pause::kNone;
        }
    }
    const bool broken = connection.closed() || net->desynced();
    if (!broken && pausedBy != Pause::kNone) {
        // Paused, nothing runs and nobody waits for the partner.
        waitingSince = -1.0;
        connection.service();
        if (connection.closed()) {
            keepKnown();
            finishWith(State::kBroken);
        }
        return;
    }
    if (!broken) {
        // Once over, nothing runs; what was heard may still put the last steps right.
        if (finishedOnBoth()) net->hold();
        else net->advance(seconds);
        if (net->desynced()) connection.apart(net->desyncStep());
    }
    const bool finished = finishedOnBoth();
    const std::uint32_t confirmed = net->confirmedSteps();
    feed(finished ? confirmed : confirmed > kFeedBehind ? confirmed - kFeedBehind : 0);
    if (finished && !broken && !flushed) {
        // The partner may still need our last inputs after this machine has moved on.
        net->flush();
        flushed = true;
    }
    // What this frame sent leaves now, not with the next frame.
    connection.service();
    if (finished) {
        connection.gameOver();
        keepKnown();
        finishWith(State::kFinished);
    } else if (connection.closed() || net->desynced()) {
        keepKnown();
        finishWith(State::kBroken);
    } else if (net->waiting() && waitingSince >= 0.0 && now - waitingSince >= kGiveUpSeconds) {
        // The partner's machine answers but sends nothing the game can use: it is told
        // where the game stands, and may come back to it.
        net->flush();
        flushed = true;
        settleKnown();
        connection.giveUp(keptSteps);
        if (connection.partnerAway(secondsLeft)) {
            holdForPartner();
            finishWith(State::kWaiting);
        } else {
            keepKnown();
            finishWith(State::kBroken);
        }
    } else {
        if (!net->waiting()) waitingSince = -1.0;
        else if (waitingSince < 0.0) waitingSince = now;
        finishWith(net->waiting() ? State::kWaiting : State::kPlaying);
    }
}

void NetworkSession::stepped(std::uint32_t step) {
    if (!playing->ended) {
        // Not ended, or a correction took the end back.
        endStep = finishStep = kNever;
        return;
    }
    if (playing->endedThisStep()) {
        endStep = step + 1;
        end = playing->result(playing->ending());
    }
    if (playing->finished() && finishStep == kNever) finishStep = step + 1;
}

bool NetworkSession::finishedOnBoth() const {
    return finishStep != kNever && net->confirmedSteps() >= finishStep;
}

bool NetworkSession::decided() const { return endStep != kNever && net->confirmedSteps() >= endStep; }

void NetworkSession::leave() {
    if (!net || (state() != State::kPlaying && state() != State::kWaiting)) return;
    if (away) {
        // The player stops waiting for the partner: the game ends as it would have.
        connection.stopWaiting();
        keepKnown();
        finishWith(State::kBroken);
        return;
    }
    leaveKept();
    connection.quit(keptSteps);
    finishWith(State::kLeft);
}

void NetworkSession::leaveKept() {
    // The partner may lack some of our inputs up to where we keep the game: they go
    // first, on the reliable channel, so it can keep the game to the same step.
    if (!flushed && !connection.closed()) net->flush();
    flushed = true;
    keepKnown();
}

bool NetworkSession::settleKnown() {
    // Where the partner kept a game it left, this machine keeps it too.
    std::uint32_t partnerSteps = 0;
    const bool settled = connection.partnerKept(partnerSteps) && !net->desynced() && net->settleAt(partnerSteps);
    if (!settled && !decided()) net->rewindToConfirmed();
    const std::uint32_t at = net->step();
    const bool whole = settled ? endStep != kNever && endStep <= at : decided();
    keptSteps = whole ? endStep : at;
    return whole;
}

void NetworkSession::keepKnown() {
    const bool whole = settleKnown();
    keep(whole ? end : playing->result(Replay::kLeft));
    if (net->desynced()) keepMismatch();
}

void NetworkSession::keepMismatch() const {
    if (mismatchFile.empty()) return;
    const HashCheck& hashes = net->hashCheck();
    char hash[2][24];
    std::snprintf(hash[0], sizeof hash[0], "%016" PRIx64, hashes.mismatchOurs());
    std::snprintf(hash[1], sizeof hash[1], "%016" PRIx64, hashes.mismatchTheirs());
    const int local = connection.localHero();
    // Both machines run one version: a network game between two is refused.
    const std::string text = "The two games of a network game came apart.\n"
                             "step " + std::to_string(hashes.mismatchStep()) + "\n" +
                             "hash here " + hash[0] + "\n" +
                             "hash partner " + hash[1] + "\n" +
                             "version " + version + " (protocol " + std::to_string(Message::kProtocol) + "), both machines\n" +
                             "seed " + std::to_string(connection.seed()) + "\n" +
                             "this machine hero " + std::to_string(local + 1) + (local == 0 ? " (host)" : " (joiner)") + "\n";
    std::string why;
    if (FileWriter::write(mismatchFile, text, why))
        std::fprintf(stderr, "network game: the step where the two games came apart is kept in %s\n", mismatchFile.c_str());
    else
        std::fprintf(stderr, "network game: could not keep the step where the two games came apart: %s\n", why.c_str());
}
