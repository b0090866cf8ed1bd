#pragma once

#include <string>

#include "heroinput/InputEvent.h"

// Which key drives which hero on the game screen: each player's seven keys. Each
// program is built with one layout as its default, and a player may set their own.
// Direction keys act on press and release, attack and item keys on press only, and
// Escape, which no layout holds, leaves on its release.
class KeyLayout {
public:
    enum Target { kNothing, kHero1, kHero2, kLeaveToTitle };
    // A player's keys, in the order the settings and the screens list them.
    enum Action { kUp, kDown, kLeft, kRight, kAttack, kItem1, kItem2, kActions };
    static constexpr int kPlayers = 2;
    struct Binding {
        Target target;
        InputEvent event;
    };

    // What a key-down or key-up event (Allegro event type and key code) does.
    Binding lookup(int eventType, int keycode) const;
    int key(int player, Action action) const { return keys[player][action]; }
    // Why `keycode` may not be `player`'s `action` key ("" when it may): a key the game
    // keeps for itself, one without a name, or one another action holds already.
    std::string refusal(int player, Action action, int keycode) const;
    // Why `keycode` can be no game key at all ("" when it can be one).
    static std::string unfit(int keycode);
    // Sets the key, refused or not: the settings check the layout they read as a whole.
    void set(int player, Action action, int keycode) { keys[player][action] = keycode; }
    // Why the layout cannot be played ("" when it can): a key twice, or a kept one.
    std::string problem() const;
    bool operator==(const KeyLayout& other) const;
    bool operator!=(const KeyLayout& other) const { return !(*this == other); }

    // The action's name as the settings and the screens give it: "up", "item 1".
    static const char* actionName(Action action);

    // dungeon-keyboard: W/S/A/D/R/T/Y and the arrows with I/O/P.
    static const KeyLayout& keyboard();
    // dungeon-cabinet, whose panel sends letter keys only: Q/W/E/R/A/S/D and T/Y/U/I/Z/X/C.
    static const KeyLayout& cabinet();

private:
    KeyLayout(const int (&first)[kActions], const int (&second)[kActions]);

    int keys[kPlayers][kActions];
};
