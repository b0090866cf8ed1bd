// Xlib's I/O error handler never returns, whichever thread meets the dead connection:
// the program keeps what it keeps once, says so in one line and leaves with the lost
// display's status, even when the main thread is stuck. Each case runs in a child.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "display/DisplayLoss.h"

// After gtest: Xlib's macros (None, Bool) would break its headers.
#include <X11/Xlib.h>

namespace {

std::atomic<bool> asked{false};
void askToEnd() { asked = true; }

enum class Main { kMeetsItItself, kEndsAtItsPass, kIsStuck, kMeetsItToo };

// What the child left: its status, what `keep` wrote and its standard error.
struct Ending {
    int status = -1;
    std::string kept;
    std::string errors;
};

std::string drain(int fd) {
    std::string text;
    char buffer[256];
    ssize_t n;
    while ((n = read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(n));
    return text;
}

Ending loseTheDisplay(Main main) {
    int kept[2], errors[2];
    if (pipe(kept) != 0 || pipe(errors) != 0) return {};
    const pid_t child = fork();
    if (child == 0) {
        close(kept[0]);
        close(errors[0]);
        dup2(errors[1], STDERR_FILENO);
        const int keptFd = kept[1];
        DisplayLoss::install(askToEnd, [keptFd] {
            if (write(keptFd, "k", 1) != 1) _exit(1);
        });
        const XIOErrorHandler lost = XSetIOErrorHandler(nullptr);
        if (main == Main::kMeetsItItself) lost(nullptr);
        std::thread allegro([lost] { lost(nullptr); });
        if (main == Main::kEndsAtItsPass) {
            while (!asked) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            DisplayLoss::end();
        }
        if (main == Main::kMeetsItToo) lost(nullptr);
        // Stuck behind the parked thread, as on a lock it holds.
        allegro.join();
        _exit(0);
    }
    close(kept[1]);
    close(errors[1]);
    Ending ending;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    int status = 0;
    pid_t done = 0;
    while ((done = waitpid(child, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < deadline)
        poll(nullptr, 0, 10);
    if (done == 0) {
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
    } else {
        ending.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    ending.kept = drain(kept[0]);
    ending.errors = drain(errors[0]);
    close(kept[0]);
    close(errors[0]);
    return ending;
}

TEST(DisplayLoss, EndsOnceWithItsStatusWhicheverThreadMeetsIt) {
    const struct {
        const char* name;
        Main main;
    } cases[] = {{"main thread", Main::kMeetsItItself},
                 {"other thread, then the main thread's pass", Main::kEndsAtItsPass},
                 {"other thread, the main thread stuck", Main::kIsStuck},
                 {"both threads", Main::kMeetsItToo}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Ending ending = loseTheDisplay(c.main);
        EXPECT_EQ(ending.status, DisplayLoss::kStatus);
        EXPECT_EQ(ending.kept, "k");
        EXPECT_EQ(ending.errors, "the connection to the X server was lost: the program ends\n");
    }
}

}  // namespace
