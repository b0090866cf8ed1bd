#pragma once

#include <functional>

// The X server gone (killed, its machine down) is met by Xlib's I/O error handler on
// whichever thread used a dead connection first: Allegro's event thread, or the main
// thread drawing or asking for the window. Xlib's own handler calls exit(), whose
// clean-up then runs on Allegro's thread into the dead display and under OpenAL's
// running mixer. Ours never returns: the program keeps what it can, says so in one
// line and leaves by _exit, past every clean-up that would touch the dead display.
class DisplayLoss {
public:
    // Not 0: whoever started the program learns it did not end as asked.
    static constexpr int kStatus = 3;
    // Before any connection opens, on the main thread. `askToEnd` asks the main loop to
    // end at the end of its pass, from another thread. `keep` keeps what the program
    // keeps as it ends; it runs at most once, on the main thread unless that one is
    // stuck behind the dead connection.
    static void install(void (*askToEnd)(), std::function<void()> keep);
    static bool happened();
    // Keeps (once), says so and leaves with kStatus. A second caller waits for the first.
    [[noreturn]] static void end();
};
