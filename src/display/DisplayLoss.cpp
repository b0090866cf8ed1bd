#include "display/DisplayLoss.h"

#include <X11/Xlib.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

namespace {

// The main thread ends the program at the end of its pass within a frame or two; one
// that has not in this time waits on a lock the parked thread holds, and never will.
// It meets the X server only between the screens' updates, so the screens' state is
// whole when the parked thread keeps it instead.
constexpr auto kMainThreadPatience = std::chrono::seconds(3);
constexpr auto kParkedLook = std::chrono::milliseconds(10);

void (*asker)() = nullptr;
std::function<void()> keeper;
std::thread::id mainThread;
std::atomic<bool> lost{false};
std::atomic<bool> ending{false};

// Xlib calls exit() if this returns, so it never does.
int onLostConnection(Display*) {
    lost = true;
    if (std::this_thread::get_id() == mainThread) DisplayLoss::end();
    // Another thread (Allegro's) holds the dead connection's lock here: it stays
    // parked, and the main thread, which never waits on it between frames, ends the
    // program at the end of its pass as a quit signal would.
    if (asker) asker();
    const auto deadline = std::chrono::steady_clock::now() + kMainThreadPatience;
    while (std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(kParkedLook);
    DisplayLoss::end();
}

}  // namespace

void DisplayLoss::install(void (*askToEnd)(), std::function<void()> keep) {
    asker = askToEnd;
    keeper = std::move(keep);
    mainThread = std::this_thread::get_id();
    XSetIOErrorHandler(onLostConnection);
}

bool DisplayLoss::happened() { return lost; }

void DisplayLoss::end() {
    if (ending.exchange(true)) {
        for (;;) std::this_thread::sleep_for(kParkedLook);
    }
    if (keeper) keeper();
    std::fputs("the connection to the X server was lost: the program ends\n", stderr);
    std::fflush(stderr);
    _exit(kStatus);
}
