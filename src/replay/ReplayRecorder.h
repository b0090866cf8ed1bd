#pragma once

#include <string>
#include <vector>

#include "heroinput/InputEvent.h"
#include "heroinput/StepInputs.h"
#include "replay/Replay.h"

// Records the game being played and writes it out when it ends, to every file it
// was given (the last game's file, and the one asked for on the command line).
class ReplayRecorder {
public:
    explicit ReplayRecorder(std::vector<std::string> paths);

    // A new game: forgets the last one.
    void begin(unsigned seed, int class1, int class2);
    // hero 0 or 1; step: the updates run before the input arrived.
    void input(int step, int hero, InputEvent event);
    // Every input the heroes get before update number `step`.
    void inputs(int step, const StepInputs& given);
    // Writes the game once; a file that cannot be written gets one line on stderr.
    void finish(const Replay::End& end);

    const Replay& replay() const { return game; }

private:
    std::vector<std::string> paths;
    Replay game;
    bool recording = false;
};
