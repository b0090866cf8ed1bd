#pragma once

// The four keys each player uses to enter initials on the game-over screen.
class InitialsLayout {
public:
    enum Action { kNoAction, kPreviousLetter, kNextLetter, kForward, kBack };
    struct Binding {
        int player;  // 0 first player, 1 second player
        Action action;
    };

    Binding lookup(int keycode) const;

    static const InitialsLayout& keyboard();
    static const InitialsLayout& cabinet();
};
