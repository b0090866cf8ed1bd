#pragma once

#include <allegro5/allegro.h>

#include <vector>

#include "input/AllegroPads.h"
#include "input/Command.h"
#include "input/PadInput.h"

class InitialsLayout;
class KeyLayout;

// The one place where keys and pads become the game's abstract inputs, for every
// screen. Keys read through the build's layouts, pads through the pad profile;
// both side by side, one player on the keyboard and one on a pad if they like.
class Controls {
    // First, as the pads read from it.
    AllegroPads allegroPads;

public:
    using Commands = std::vector<Command>;

    Controls();
    Controls(const Controls&) = delete;
    Controls& operator=(const Controls&) = delete;

    // What one event means. Every screen passes each of its events through here,
    // before anything else, with its own layouts (null where it has none); the
    // list is good until the next call.
    const Commands& read(const ALLEGRO_EVENT& event, const KeyLayout* game = nullptr,
                         const InitialsLayout* initials = nullptr);
    // Lets go of everything held: every direction of both heroes, both start keys
    // and buttons, and the pads' own state. The list is good until the next call.
    const Commands& releaseAll();

    PadInput pads;

private:
    void readKey(const ALLEGRO_EVENT& event, const KeyLayout* game, const InitialsLayout* initials);

    // Kept to reuse its storage: nothing is allocated per event.
    Commands commands;
};
