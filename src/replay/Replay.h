#pragma once

#include <string>
#include <vector>

#include "heroinput/InputEvent.h"

// A recorded game: the maze's seed, the heroes' classes, every input a hero was given
// with the step it arrived before, and how the game ended, to check a replay against.
//
// The file is text, one record per line, in this order:
//   deep-dungeon-loot-replay 1     magic word and format version
//   seed 1734271234                the seed the maze was made from
//   classes 0 2                    hero 1's and hero 2's class (0 Warrior, 1 Mage, 2 Rogue)
//   120 1 0                        step, hero (1 or 2), input code: one line per input,
//   ...                            steps never decreasing
//   end 5400 clock 37 12 85 40     end step, how it ended (clock, fell or left), both
//                                  heroes' gold, both heroes' health
// A step is the number of game updates run before the input reached the hero; "left"
// means Escape took the players back to the title before the end step.
class Replay {
public:
    static constexpr const char* kMagic = "deep-dungeon-loot-replay";
    static constexpr int kVersion = 1;
    // Far beyond any game (90 s of 1/60 s steps plus the pause after a death).
    static constexpr int kMaxStep = 1 << 24;
    static constexpr int kMaxInputs = 1 << 20;
    // Longer lines are damage: no line of ours comes near it.
    static constexpr int kMaxLineLength = 128;

    enum Ending { kClock, kFell, kLeft };

    struct Input {
        int step;
        // 0 hero 1, 1 hero 2.
        int hero;
        InputEvent event;
        bool operator==(const Input& o) const { return step == o.step && hero == o.hero && event == o.event; }
    };

    struct End {
        int step = 0;
        Ending how = kClock;
        int gold[2] = {0, 0};
        int health[2] = {0, 0};
        bool operator==(const End& o) const;
        bool operator!=(const End& o) const { return !(*this == o); }
    };

    unsigned seed = 0;
    int classes[2] = {0, 1};
    std::vector<Input> inputs;
    End end;

    // The file's text.
    std::string text() const;
    // Reads a whole file's text (lines end in LF, or CR LF). False with a one-line
    // reason when it is not a complete replay this version of the game can play.
    static bool parse(const std::string& text, Replay& replay, std::string& why);
    // parse() of a file read through FileReader (a regular file of at most 16 MiB);
    // the reason names the file.
    static bool load(const std::string& path, Replay& replay, std::string& why);
    // Replaces the file whole through FileWriter; false with a reason naming the file
    // when it could not be written.
    bool save(const std::string& path, std::string& why) const;

    static const char* endingName(Ending how);
    // A readable account of an end, for messages.
    static std::string describe(const End& end);
};
