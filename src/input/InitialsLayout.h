#pragma once

// The four keys each player uses to enter initials on the game-over screen.
class InitialsLayout {
public:
    enum Action { kNoAction, kPreviousLetter, kNextLetter, kForward, kBack };
    struct Binding {
        int player;  // 0 first player, 1 second player
        Action action;
    };
    static constexpr int kKeysPerPlayer = 4;
    static constexpr int kKeys = 2 * kKeysPerPlayer;

    // The player and action of a key; kNoAction for a key outside the layout.
    Binding lookup(int keycode) const;
    // The key of a player's action, for showing it.
    int keyOf(int player, Action action) const;

    // dungeon-keyboard: A/D/R/T and LEFT/RIGHT/I/O.
    static const InitialsLayout& keyboard();
    // dungeon-cabinet, whose panel sends letter keys only: E/R/A/S and U/I/Z/X.
    static const InitialsLayout& cabinet();

private:
    struct Key {
        int keycode;
        Binding binding;
    };
    // Each player's keys for previous letter, next letter, forward and back.
    InitialsLayout(const int (&first)[kKeysPerPlayer], const int (&second)[kKeysPerPlayer]);

    Key keys[kKeys];
};
