#pragma once

#include <cstddef>

#include "heroinput/InputEvent.h"

// Which key drives which hero on the game screen. Each program is built with one layout.
class KeyLayout {
public:
    enum Target { kNothing, kHero1, kHero2, kLeaveToTitle };
    struct Binding {
        Target target;
        InputEvent event;
    };
    // One table row: a key code and what it does.
    struct Entry {
        int keycode;
        Binding binding;
    };

    // What a key-down or key-up event (Allegro event type and key code) does.
    Binding lookup(int eventType, int keycode) const;

    static const KeyLayout& keyboard();
    static const KeyLayout& cabinet();

private:
    template <std::size_t Down, std::size_t Up>
    KeyLayout(const Entry (&down)[Down], const Entry (&up)[Up])
        : down(down), downCount(Down), up(up), upCount(Up) {}

    static Binding find(const Entry* table, std::size_t count, int keycode);

    const Entry* down;
    std::size_t downCount;
    const Entry* up;
    std::size_t upCount;
};
