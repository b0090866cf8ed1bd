#include "play/NetworkGame.h"

#include <vector>

#include "net/Message.h"
#include "net/NetSession.h"
#include "replay/ReplayRecorder.h"

NetworkGame::NetworkGame(NetSession& session, int inputDelay) : session(session), inputDelay(inputDelay) {}

unsigned NetworkGame::seed() const { return session.seed(); }

void NetworkGame::begin(Match& played, double now) {
    match = &played;
    Rollback<Match>::Settings settings;
    settings.localHero = session.localHero();
    settings.inputDelay = inputDelay;
    rollback = std::make_unique<Rollback<Match>>(played, session, settings);
    rollback->afterStep = [this](std::uint32_t step, bool fresh) {
        stepped(step);
        if (fresh && freshStep) freshStep();
    };
    lastTime = now;
    endStep = finishStep = kNever;
    end = Replay::End();
    flushed = false;
}

void NetworkGame::addLocal(InputEvent event) {
    if (rollback) rollback->addLocal(event);
}

void NetworkGame::heard() {
    std::vector<Message>& messages = session.gameMessages();
    for (const Message& message : messages) rollback->receive(message);
    messages.clear();
    // Found here, or by the partner first (the step is then named here too).
    if (rollback->desynced()) session.apart(rollback->desyncStep());
}

void NetworkGame::advance(double now) {
    if (!rollback) return;
    const double seconds = now - lastTime;
    lastTime = now;
    session.service();
    heard();
    if (broken()) return;
    if (finished()) {
        rollback->hold();
        return;
    }
    rollback->advance(seconds);
    if (rollback->desynced()) session.apart(rollback->desyncStep());
    if (finished() && !flushed) {
        // The partner may still need our last inputs after this machine has moved on.
        rollback->flush();
        flushed = true;
    }
}

void NetworkGame::stepped(std::uint32_t step) {
    if (!match->ended) {
        // Not ended, or a correction took the end back.
        endStep = finishStep = kNever;
        return;
    }
    if (match->endedThisStep()) {
        endStep = step + 1;
        end = match->result(match->ending());
    }
    if (match->finished() && finishStep == kNever) finishStep = step + 1;
}

bool NetworkGame::finished() const {
    return rollback && finishStep != kNever && rollback->confirmedSteps() >= finishStep;
}

bool NetworkGame::broken() const {
    return rollback && (session.state() == NetSession::State::kEnded || rollback->desynced());
}

void NetworkGame::leave() { session.leave(NetSession::kQuit); }

void NetworkGame::keep(ReplayRecorder& recorder) {
    if (!rollback) return;
    const bool decided = endStep != kNever && rollback->confirmedSteps() >= endStep;
    if (!decided) rollback->rewindToConfirmed();
    const std::uint32_t known = decided ? endStep : rollback->step();
    for (std::uint32_t step = 0; step < known; ++step)
        recorder.inputs(static_cast<int>(step), rollback->inputsAt(step));
    recorder.finish(decided ? end : match->result(Replay::kLeft));
}
