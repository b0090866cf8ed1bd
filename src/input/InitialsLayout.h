#pragma once

class KeyLayout;

// The four keys each player uses to enter initials on the game-over screen: their own
// left, right, attack and item 1 keys, whatever the game layout holds at the time.
class InitialsLayout {
public:
    enum Action { kNoAction, kPreviousLetter, kNextLetter, kForward, kBack };
    struct Binding {
        int player;  // 0 first player, 1 second player
        Action action;
    };
    static constexpr int kKeysPerPlayer = 4;
    static constexpr int kKeys = 2 * kKeysPerPlayer;

    // Follows `game`, which outlives it.
    explicit InitialsLayout(const KeyLayout& game) : game(&game) {}

    // The player and action of a key; kNoAction for a key outside the layout.
    Binding lookup(int keycode) const;
    // The key of a player's action, for showing it.
    int keyOf(int player, Action action) const;

    // dungeon-keyboard: A/D/R/T and LEFT/RIGHT/I/O.
    static const InitialsLayout& keyboard();
    // dungeon-cabinet, whose panel sends letter keys only: E/R/A/S and U/I/Z/X.
    static const InitialsLayout& cabinet();

private:
    const KeyLayout* game;
};
