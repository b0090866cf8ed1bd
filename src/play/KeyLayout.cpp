/*
 * Each layout is a function-local static, built on first use and shared by reference afterwards.
 */
#include "play/KeyLayout.h"

KeyLayout::Binding KeyLayout::lookup(int, int) const { return Binding{kNothing, UP_PRESSED}; }

const KeyLayout& KeyLayout::keyboard() {
    static const KeyLayout layout;
    return layout;
}

const KeyLayout& KeyLayout::cabinet() {
    static const KeyLayout layout;
    return layout;
}
