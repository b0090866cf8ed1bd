/*
 * Translates an Allegro key event into a target and an input by scanning a small constant table.
 * lookup picks the down or up table from the event type and find walks it row by row; whatever
 * matches no row comes back as kNothing. The two layouts are built on first use and keep pointers
 * into the tables below, which have static storage and so outlive them.
 */
#include "input/KeyLayout.h"

#include <allegro5/allegro.h>

namespace {

using Entry = KeyLayout::Entry;
constexpr KeyLayout::Target kHero1 = KeyLayout::kHero1;
constexpr KeyLayout::Target kHero2 = KeyLayout::kHero2;
constexpr KeyLayout::Target kTitle = KeyLayout::kLeaveToTitle;

// The cabinet panel sends letter keys only. Direction keys act on press and
// release, attack and item keys on press only, Escape on release only.
const Entry kCabinetDown[] = {
    {ALLEGRO_KEY_Q, {kHero1, UP_PRESSED}},     {ALLEGRO_KEY_W, {kHero1, DOWN_PRESSED}},
    {ALLEGRO_KEY_E, {kHero1, LEFT_PRESSED}},   {ALLEGRO_KEY_R, {kHero1, RIGHT_PRESSED}},
    {ALLEGRO_KEY_A, {kHero1, ATTACK_PRESSED}}, {ALLEGRO_KEY_S, {kHero1, ITEM1_PRESSED}},
    {ALLEGRO_KEY_D, {kHero1, ITEM2_PRESSED}},  {ALLEGRO_KEY_T, {kHero2, UP_PRESSED}},
    {ALLEGRO_KEY_Y, {kHero2, DOWN_PRESSED}},   {ALLEGRO_KEY_U, {kHero2, LEFT_PRESSED}},
    {ALLEGRO_KEY_I, {kHero2, RIGHT_PRESSED}},  {ALLEGRO_KEY_Z, {kHero2, ATTACK_PRESSED}},
    {ALLEGRO_KEY_X, {kHero2, ITEM1_PRESSED}},  {ALLEGRO_KEY_C, {kHero2, ITEM2_PRESSED}},
};
// A direction key added to kCabinetDown needs its release row here too, otherwise letting go of it
// yields kNothing.
const Entry kCabinetUp[] = {
    {ALLEGRO_KEY_Q, {kHero1, UP_RELEASED}},   {ALLEGRO_KEY_W, {kHero1, DOWN_RELEASED}},
    {ALLEGRO_KEY_E, {kHero1, LEFT_RELEASED}}, {ALLEGRO_KEY_R, {kHero1, RIGHT_RELEASED}},
    {ALLEGRO_KEY_T, {kHero2, UP_RELEASED}},   {ALLEGRO_KEY_Y, {kHero2, DOWN_RELEASED}},
    {ALLEGRO_KEY_U, {kHero2, LEFT_RELEASED}}, {ALLEGRO_KEY_I, {kHero2, RIGHT_RELEASED}},
    {ALLEGRO_KEY_ESCAPE, {kTitle, UP_PRESSED}},
};

// A key may mean different things in the two layouts: R attacks for hero 1 here but steers him
// right on the cabinet.
const Entry kKeyboardDown[] = {
    {ALLEGRO_KEY_W, {kHero1, UP_PRESSED}},       {ALLEGRO_KEY_S, {kHero1, DOWN_PRESSED}},
    {ALLEGRO_KEY_A, {kHero1, LEFT_PRESSED}},     {ALLEGRO_KEY_D, {kHero1, RIGHT_PRESSED}},
    {ALLEGRO_KEY_R, {kHero1, ATTACK_PRESSED}},   {ALLEGRO_KEY_T, {kHero1, ITEM1_PRESSED}},
    {ALLEGRO_KEY_Y, {kHero1, ITEM2_PRESSED}},    {ALLEGRO_KEY_UP, {kHero2, UP_PRESSED}},
    {ALLEGRO_KEY_DOWN, {kHero2, DOWN_PRESSED}},  {ALLEGRO_KEY_LEFT, {kHero2, LEFT_PRESSED}},
    {ALLEGRO_KEY_RIGHT, {kHero2, RIGHT_PRESSED}}, {ALLEGRO_KEY_I, {kHero2, ATTACK_PRESSED}},
    {ALLEGRO_KEY_O, {kHero2, ITEM1_PRESSED}},    {ALLEGRO_KEY_P, {kHero2, ITEM2_PRESSED}},
};
const Entry kKeyboardUp[] = {
    {ALLEGRO_KEY_W, {kHero1, UP_RELEASED}},       {ALLEGRO_KEY_S, {kHero1, DOWN_RELEASED}},
    {ALLEGRO_KEY_A, {kHero1, LEFT_RELEASED}},     {ALLEGRO_KEY_D, {kHero1, RIGHT_RELEASED}},
    {ALLEGRO_KEY_UP, {kHero2, UP_RELEASED}},      {ALLEGRO_KEY_DOWN, {kHero2, DOWN_RELEASED}},
    {ALLEGRO_KEY_LEFT, {kHero2, LEFT_RELEASED}},  {ALLEGRO_KEY_RIGHT, {kHero2, RIGHT_RELEASED}},
    {ALLEGRO_KEY_ESCAPE, {kTitle, UP_PRESSED}},
};

}  // namespace

// The first matching row wins, so a second row for the same key in one table would never be
// reached.
KeyLayout::Binding KeyLayout::find(const Entry* table, std::size_t count, int keycode) {
    for (std::size_t i = 0; i < count; ++i)
        if (table[i].keycode == keycode) return table[i].binding;
    // InputEvent has no empty value, so UP_PRESSED merely fills the field; check target before
    // using event.
    return Binding{kNothing, UP_PRESSED};
}

KeyLayout::Binding KeyLayout::lookup(int eventType, int keycode) const {
    if (eventType == ALLEGRO_EVENT_KEY_DOWN) return find(down, downCount, keycode);
    if (eventType == ALLEGRO_EVENT_KEY_UP) return find(up, upCount, keycode);
    return Binding{kNothing, UP_PRESSED};
}

const KeyLayout& KeyLayout::keyboard() {
    // The constructor template takes the row counts from the array types, so a new row needs no
    // count changed.
    static const KeyLayout layout(kKeyboardDown, kKeyboardUp);
    return layout;
}

const KeyLayout& KeyLayout::cabinet() {
    static const KeyLayout layout(kCabinetDown, kCabinetUp);
    return layout;
}
