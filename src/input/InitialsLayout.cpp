#include "input/InitialsLayout.h"

#include <allegro5/allegro.h>

namespace {
const InitialsLayout::Action kOrder[InitialsLayout::kKeysPerPlayer] = {InitialsLayout::kPreviousLetter, InitialsLayout::kNextLetter,
                                          InitialsLayout::kForward, InitialsLayout::kBack};
}  // namespace

InitialsLayout::InitialsLayout(const int (&first)[kKeysPerPlayer], const int (&second)[kKeysPerPlayer]) {
    for (int i = 0; i < kKeysPerPlayer; ++i) {
        keys[i] = Key{first[i], Binding{0, kOrder[i]}};
        keys[kKeysPerPlayer + i] = Key{second[i], Binding{1, kOrder[i]}};
    }
}

InitialsLayout::Binding InitialsLayout::lookup(int keycode) const {
    for (const Key& key : keys)
        if (key.keycode == keycode) return key.binding;
    return Binding{0, kNoAction};
}

int InitialsLayout::keyOf(int player, Action action) const {
    for (const Key& key : keys)
        if (key.binding.player == player && key.binding.action == action) return key.keycode;
    return 0;
}

const InitialsLayout& InitialsLayout::keyboard() {
    static const InitialsLayout layout({ALLEGRO_KEY_A, ALLEGRO_KEY_D, ALLEGRO_KEY_R, ALLEGRO_KEY_T},
                                       {ALLEGRO_KEY_LEFT, ALLEGRO_KEY_RIGHT, ALLEGRO_KEY_I, ALLEGRO_KEY_O});
    return layout;
}

const InitialsLayout& InitialsLayout::cabinet() {
    static const InitialsLayout layout({ALLEGRO_KEY_E, ALLEGRO_KEY_R, ALLEGRO_KEY_A, ALLEGRO_KEY_S},
                                       {ALLEGRO_KEY_U, ALLEGRO_KEY_I, ALLEGRO_KEY_Z, ALLEGRO_KEY_X});
    return layout;
}
