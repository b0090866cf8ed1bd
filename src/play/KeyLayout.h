#pragma once

#include "heroes/InputEvent.h"

// Which key drives which hero on the game screen. Each program is built with one layout.
class KeyLayout {
public:
    enum Target { kNothing, kHero1, kHero2, kLeaveToTitle };
    struct Binding {
        Target target;
        InputEvent event;
    };

    // What a key-down or key-up event (Allegro event type and key code) does.
    Binding lookup(int eventType, int keycode) const;

    static const KeyLayout& keyboard();
    static const KeyLayout& cabinet();
};
