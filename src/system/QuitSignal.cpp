#include "system/QuitSignal.h"

#include <signal.h>

#include <initializer_list>

namespace {

volatile sig_atomic_t quitAsked = 0;

void ask(int) { quitAsked = 1; }

}  // namespace

namespace Game {

void QuitSignal::install() {
    quitAsked = 0;
    struct sigaction action = {};
    action.sa_handler = ask;
    sigemptyset(&action.sa_mask);
    // Interrupted reads and rests carry on; the loop looks at the flag every pass.
    action.sa_flags = SA_RESTART;
    for (const int quit : {SIGTERM, SIGINT, SIGQUIT, SIGHUP}) sigaction(quit, &action, nullptr);
    ignoreWriteFailures();
}

void QuitSignal::ignoreWriteFailures() {
    signal(SIGPIPE, SIG_IGN);
    signal(SIGXFSZ, SIG_IGN);
}

void QuitSignal::post() { quitAsked = 1; }

bool QuitSignal::take() {
    if (!quitAsked) return false;
    quitAsked = 0;
    return true;
}

}  // namespace Game
