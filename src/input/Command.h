#pragma once

#include "input/InitialsLayout.h"
#include "heroinput/InputEvent.h"

// One abstract input, the same whether a key or a pad gave it. An event may mean
// several at once (a letter key both steers a hero and picks a letter); each screen
// acts on the kinds it knows and ignores the rest.
struct Command {
    enum Kind {
        // A player's start key or Start button went down or up (the title).
        kStartDown,
        kStartUp,
        // Any key or button released other than Escape or Back (the instructions).
        kProceed,
        // Escape or Back/Select released: back to the title, or quit from it.
        kBack,
        // An input for hero `player` (the game).
        kHero,
        // An initials action of `player` (the game over).
        kInitials,
        // Enter pressed: a page with nothing left to enter is left by it.
        kEnter,
        // Pause or Backspace pressed, or a pad's Start: a game pauses or goes on. P and
        // the letters steer in one build or the other: the pause has keys of its own.
        kPause,
        // A pad's Back/Select went down (its release is kBack): held, it opens the options.
        kBackDown,
    };

    Kind kind = kProceed;
    int player = 0;
    InputEvent hero = UP_PRESSED;
    InitialsLayout::Action initials = InitialsLayout::kNoAction;
};
