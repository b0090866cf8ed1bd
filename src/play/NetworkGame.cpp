/*
 * Runs a match in step with a partner's machine by passing messages between the connection and the
 * rollback. begin builds a rollback for each game, advance is then called with the current time to
 * exchange inputs and run steps, and the rollback calls stepped after each step. stepped notes
 * where the match ended, and finished and keep trust that mark only once enough steps are
 * confirmed.
 */
#include "play/NetworkGame.h"

#include <cinttypes>
#include <cstdio>
#include <vector>

#include "net/Message.h"
#include "net/Connection.h"
#include "replay/ReplayRecorder.h"
#include "system/FileWriter.h"

NetworkGame::NetworkGame(Connection& connection, int inputDelay) : connection(connection), inputDelay(inputDelay) {}

unsigned NetworkGame::seed() const { return connection.seed(); }

int NetworkGame::localHero() const { return connection.localHero(); }

void NetworkGame::begin(Match& played, double now) {
    // Only a pointer is kept, so the match must outlive its use here, including a later keep.
    match = &played;
    Rollback<Match>::Settings settings;
    settings.localHero = connection.localHero();
    settings.inputDelay = inputDelay;
    rolling = std::make_unique<Rollback<Match>>(played, connection, settings);
    rolling->afterStep = [this](std::uint32_t step, bool fresh) {
        // stepped comes first, and on reruns too, so the end marks are current when freshStep is
        // told.
        stepped(step);
        if (fresh && freshStep) freshStep();
    };
    // The first advance counts its time from here, not from an earlier game.
    lastTime = now;
    endStep = finishStep = kNever;
    end = Replay::End();
    flushed = false;
}

void NetworkGame::addLocal(InputEvent event) {
    if (rolling) rolling->addLocal(event);
}

void NetworkGame::heard() {
    std::vector<Message>& messages = connection.gameMessages();
    for (const Message& message : messages) rolling->receive(message);
    // Emptied once handed over, so no message reaches the rollback twice.
    messages.clear();
    // Found here, or by the partner first (the step is then named here too).
    if (rolling->desynced()) connection.apart(rolling->desyncStep());
}

void NetworkGame::advance(double now) {
    if (!rolling) return;
    const double seconds = now - lastTime;
    lastTime = now;
    connection.service();
    heard();
    // Checked after hearing the partner, so a game just lost or come apart runs no further step.
    if (broken()) return;
    // Once over, nothing runs; what was heard may still put the last steps right.
    if (finished()) rolling->hold();
    else rolling->advance(seconds);
    if (rolling->desynced()) connection.apart(rolling->desyncStep());
    if (finished() && !flushed) {
        // The partner may still need our last inputs after this machine has moved on.
        rolling->flush();
        flushed = true;
    }
    // What this frame sent leaves now, not with the next frame.
    connection.service();
}

// Marks count steps run, hence step + 1: an end in step 500 gives endStep 501. If a correction
// reruns step 500 without an end, both marks go back to kNever, and an end in step 510 then gives
// 511.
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
    // Compares counts: a finishStep of 900 needs steps 0 to 899 confirmed.
    return rolling && finishStep != kNever && rolling->confirmedSteps() >= finishStep;
}

bool NetworkGame::broken() const {
    return rolling && (connection.closed() || rolling->desynced());
}

void NetworkGame::leave() { connection.quit(); }

void NetworkGame::keep(ReplayRecorder& recorder) {
    if (!rolling) return;
    // Tests the end, not the finish, so a game left during its closing pause still counts as
    // whole.
    const bool decided = endStep != kNever && rolling->confirmedSteps() >= endStep;
    // Must come before step() and result() are read below, or guessed steps would enter the
    // recording.
    if (!decided) rolling->rewindToConfirmed();
    const std::uint32_t known = decided ? endStep : rolling->step();
    for (std::uint32_t step = 0; step < known; ++step)
        recorder.inputs(static_cast<int>(step), rolling->inputsAt(step));
    recorder.finish(decided ? end : match->result(Replay::kLeft));
    if (rolling->desynced()) keepMismatch();
}

void NetworkGame::keepMismatch() const {
    if (mismatchFile.empty()) return;
    const HashCheck& hashes = rolling->hashCheck();
    // Room for 16 hex digits and the terminator; zero padding keeps both hashes equally long for
    // comparing.
    char hash[2][24];
    std::snprintf(hash[0], sizeof hash[0], "%016" PRIx64, hashes.mismatchOurs());
    std::snprintf(hash[1], sizeof hash[1], "%016" PRIx64, hashes.mismatchTheirs());
    // Both machines run one version: a network game between two is refused.
    const std::string text = "The two games of a network game came apart.\n"
                             "step " + std::to_string(hashes.mismatchStep()) + "\n" +
                             "hash here " + hash[0] + "\n" +
                             "hash partner " + hash[1] + "\n" +
                             "version " + version + " (protocol " + std::to_string(Message::kProtocol) + "), both machines\n" +
                             "seed " + std::to_string(seed()) + "\n" +
                             "this machine hero " + std::to_string(localHero() + 1) + (localHero() == 0 ? " (host)" : " (joiner)") + "\n";
    std::string why;
    if (FileWriter::write(mismatchFile, text, why))
        std::fprintf(stderr, "network game: the step where the two games came apart is kept in %s\n", mismatchFile.c_str());
    else
        std::fprintf(stderr, "network game: could not keep the step where the two games came apart: %s\n", why.c_str());
}
