#include "input/KeyName.h"

#include <allegro5/allegro.h>

namespace {

struct Named {
    int keycode;
    const char* name;
};

// Allegro's own names follow the platform ("Return", "PAD 0"); these read the same everywhere.
const Named kNamed[] = {
    {ALLEGRO_KEY_LEFT, "Left"},     {ALLEGRO_KEY_RIGHT, "Right"},        {ALLEGRO_KEY_UP, "Up"},
    {ALLEGRO_KEY_DOWN, "Down"},     {ALLEGRO_KEY_ENTER, "Enter"},        {ALLEGRO_KEY_PAD_ENTER, "Enter"},
    {ALLEGRO_KEY_ESCAPE, "Escape"}, {ALLEGRO_KEY_SPACE, "Space"},        {ALLEGRO_KEY_TAB, "Tab"},
    {ALLEGRO_KEY_BACKSPACE, "Backspace"}, {ALLEGRO_KEY_LSHIFT, "Shift"}, {ALLEGRO_KEY_RSHIFT, "Shift"},
    {ALLEGRO_KEY_LCTRL, "Ctrl"},    {ALLEGRO_KEY_RCTRL, "Ctrl"},         {ALLEGRO_KEY_ALT, "Alt"},
};

}  // namespace

std::string KeyName::of(int keycode) {
    if (keycode >= ALLEGRO_KEY_A && keycode <= ALLEGRO_KEY_Z) return std::string(1, 'A' + (keycode - ALLEGRO_KEY_A));
    if (keycode >= ALLEGRO_KEY_0 && keycode <= ALLEGRO_KEY_9) return std::string(1, '0' + (keycode - ALLEGRO_KEY_0));
    for (const Named& named : kNamed)
        if (named.keycode == keycode) return named.name;
    // Any other key by Allegro's name, which needs the keyboard.
    if (keycode > 0 && keycode < ALLEGRO_KEY_MAX && al_is_keyboard_installed()) return al_keycode_to_name(keycode);
    return "?";
}
