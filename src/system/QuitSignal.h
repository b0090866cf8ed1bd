#pragma once

namespace Game {

// SIGTERM (also what Allegro's Ctrl+Alt+End sends), SIGINT and SIGHUP (the terminal
// closed, the ssh session dropped) ask the program to end the way the close button
// does. The handler only raises a flag; the main loop reads it and ends on the main
// thread, where the screens can keep their state.
class QuitSignal {
public:
    static void install();
    // True once after quit signals arrived, false until the next one.
    static bool take();
};

}  // namespace Game
