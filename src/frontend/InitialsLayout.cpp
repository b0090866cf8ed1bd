/*
 * Hands out two shared layouts, each built on its first use and kept until the program ends.
 */
#include "frontend/InitialsLayout.h"

InitialsLayout::Binding InitialsLayout::lookup(int) const { return Binding{0, kNoAction}; }

const InitialsLayout& InitialsLayout::keyboard() {
    static const InitialsLayout layout;
    return layout;
}

const InitialsLayout& InitialsLayout::cabinet() {
    static const InitialsLayout layout;
    return layout;
}
