#pragma once

namespace Game {

// SIGTERM (also what Allegro's Ctrl+Alt+End sends), SIGINT, SIGQUIT (a terminal's
// Ctrl+\) and SIGHUP (the terminal closed, the ssh session dropped) ask the program to
// end the way the close button does. The handler only raises a flag; the main loop
// reads it and ends on the main thread, where the screens can keep their state.
class QuitSignal {
public:
    static void install();
    // A write to a pipe nobody reads (a closed terminal's stderr) or past the file-size
    // limit then fails and is reported, instead of killing the program before it saves.
    // From the first line of main: a line may be written long before the loop starts.
    static void ignoreWriteFailures();
    // Asks the loop to end as a quit signal does; safe in a signal handler or any thread.
    static void post();
    // True once after quit signals arrived, false until the next one.
    static bool take();
};

}  // namespace Game
