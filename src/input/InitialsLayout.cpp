/*
 * Reads the initials keys out of a game layout instead of holding keys of its own. Two parallel
 * tables pair a game action with an initials action, and both lookups walk them by the same index,
 * one from key to action and the other back. The layout is read through a pointer at each call, so
 * a key changed there counts here at once.
 */
#include "input/InitialsLayout.h"

#include "input/KeyLayout.h"

namespace {
// The game key each initials action rides on, in the order of the actions after kNoAction.
const KeyLayout::Action kGameKey[InitialsLayout::kKeysPerPlayer] = {KeyLayout::kLeft, KeyLayout::kRight,
                                                                     KeyLayout::kAttack, KeyLayout::kItem1};
// Must stay in step with kGameKey: index 3 pairs item 1 with kBack, so T on the keyboard layout
// goes back for player 0.
const InitialsLayout::Action kOrder[InitialsLayout::kKeysPerPlayer] = {
    InitialsLayout::kPreviousLetter, InitialsLayout::kNextLetter, InitialsLayout::kForward, InitialsLayout::kBack};
}  // namespace

InitialsLayout::Binding InitialsLayout::lookup(int keycode) const {
    for (int player = 0; player < KeyLayout::kPlayers; ++player)
        for (int i = 0; i < kKeysPerPlayer; ++i)
            if (game->key(player, kGameKey[i]) == keycode) return Binding{player, kOrder[i]};
    return Binding{0, kNoAction};
}

int InitialsLayout::keyOf(int player, Action action) const {
    for (int i = 0; i < kKeysPerPlayer; ++i)
        if (kOrder[i] == action) return game->key(player, kGameKey[i]);
    // Reached for kNoAction, which is not in kOrder.
    return 0;
}

const InitialsLayout& InitialsLayout::keyboard() {
    static const InitialsLayout layout(KeyLayout::keyboard());
    return layout;
}

const InitialsLayout& InitialsLayout::cabinet() {
    static const InitialsLayout layout(KeyLayout::cabinet());
    return layout;
}
