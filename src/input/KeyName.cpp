/*
 * Translates between key codes and two kinds of name. The display name is for reading and may be
 * shared by several keys, so it cannot be turned back into a code. The settings name is different
 * for each key in the table, and code() finds the key again from what setting() gave. A key
 * without an entry of its own for display falls back on its settings name in capitals.
 */
#include "input/KeyName.h"

#include <allegro5/allegro.h>
#include <strings.h>

#include <cctype>

namespace {

// A display name that overrides the settings name. Two keys may carry the same one: both Enter
// keys read "Enter" here, while the settings keep them apart as "enter" and "pad enter".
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

// The settings' names are a fixed table rather than Allegro's call, which needs the
// keyboard installed and on X gives the keymap's names instead: a setting must mean
// the same key on every start.
// Allegro's own name of each key (al_keycode_to_name without a driver's), or X's
// where Allegro has only a number ("KEY72"); and X's name too, read as well.
struct Setting {
    // One row serves both directions: setting() goes from keycode to name, code() from name or
    // alias to keycode.
    int keycode;
    const char* name;
    // Read but not written: a file that says "Return" is understood, and the same key is given
    // back as "enter". Null where there is no second name.
    const char* alias;
};

// Being listed here is what lets a key be bound, as KeyLayout::unfit turns down a key without a
// settings name. Changing a name makes files that hold the old one unreadable for that key, unless
// the old name stays as its alias. Letters and digits need their rows too, since the shortcuts in
// KeyName::of serve the display alone.
const Setting kSettings[] = {
    {ALLEGRO_KEY_A, "a", nullptr},
    {ALLEGRO_KEY_B, "b", nullptr},
    {ALLEGRO_KEY_C, "c", nullptr},
    {ALLEGRO_KEY_D, "d", nullptr},
    {ALLEGRO_KEY_E, "e", nullptr},
    {ALLEGRO_KEY_F, "f", nullptr},
    {ALLEGRO_KEY_G, "g", nullptr},
    {ALLEGRO_KEY_H, "h", nullptr},
    {ALLEGRO_KEY_I, "i", nullptr},
    {ALLEGRO_KEY_J, "j", nullptr},
    {ALLEGRO_KEY_K, "k", nullptr},
    {ALLEGRO_KEY_L, "l", nullptr},
    {ALLEGRO_KEY_M, "m", nullptr},
    {ALLEGRO_KEY_N, "n", nullptr},
    {ALLEGRO_KEY_O, "o", nullptr},
    {ALLEGRO_KEY_P, "p", nullptr},
    {ALLEGRO_KEY_Q, "q", nullptr},
    {ALLEGRO_KEY_R, "r", nullptr},
    {ALLEGRO_KEY_S, "s", nullptr},
    {ALLEGRO_KEY_T, "t", nullptr},
    {ALLEGRO_KEY_U, "u", nullptr},
    {ALLEGRO_KEY_V, "v", nullptr},
    {ALLEGRO_KEY_W, "w", nullptr},
    {ALLEGRO_KEY_X, "x", nullptr},
    {ALLEGRO_KEY_Y, "y", nullptr},
    {ALLEGRO_KEY_Z, "z", nullptr},
    {ALLEGRO_KEY_0, "0", nullptr},
    {ALLEGRO_KEY_1, "1", nullptr},
    {ALLEGRO_KEY_2, "2", nullptr},
    {ALLEGRO_KEY_3, "3", nullptr},
    {ALLEGRO_KEY_4, "4", nullptr},
    {ALLEGRO_KEY_5, "5", nullptr},
    {ALLEGRO_KEY_6, "6", nullptr},
    {ALLEGRO_KEY_7, "7", nullptr},
    {ALLEGRO_KEY_8, "8", nullptr},
    {ALLEGRO_KEY_9, "9", nullptr},
    {ALLEGRO_KEY_PAD_0, "pad 0", "kp_0"},
    {ALLEGRO_KEY_PAD_1, "pad 1", "kp_1"},
    {ALLEGRO_KEY_PAD_2, "pad 2", "kp_2"},
    {ALLEGRO_KEY_PAD_3, "pad 3", "kp_3"},
    {ALLEGRO_KEY_PAD_4, "pad 4", "kp_4"},
    {ALLEGRO_KEY_PAD_5, "pad 5", "kp_5"},
    {ALLEGRO_KEY_PAD_6, "pad 6", "kp_6"},
    {ALLEGRO_KEY_PAD_7, "pad 7", "kp_7"},
    {ALLEGRO_KEY_PAD_8, "pad 8", "kp_8"},
    {ALLEGRO_KEY_PAD_9, "pad 9", "kp_9"},
    {ALLEGRO_KEY_F1, "f1", nullptr},
    {ALLEGRO_KEY_F2, "f2", nullptr},
    {ALLEGRO_KEY_F3, "f3", nullptr},
    {ALLEGRO_KEY_F4, "f4", nullptr},
    {ALLEGRO_KEY_F5, "f5", nullptr},
    {ALLEGRO_KEY_F6, "f6", nullptr},
    {ALLEGRO_KEY_F7, "f7", nullptr},
    {ALLEGRO_KEY_F8, "f8", nullptr},
    {ALLEGRO_KEY_F9, "f9", nullptr},
    {ALLEGRO_KEY_F10, "f10", nullptr},
    {ALLEGRO_KEY_F11, "f11", nullptr},
    {ALLEGRO_KEY_F12, "f12", nullptr},
    {ALLEGRO_KEY_ESCAPE, "escape", nullptr},
    {ALLEGRO_KEY_TILDE, "grave", nullptr},
    {ALLEGRO_KEY_MINUS, "minus", nullptr},
    {ALLEGRO_KEY_EQUALS, "equal", nullptr},
    {ALLEGRO_KEY_BACKSPACE, "backspace", nullptr},
    {ALLEGRO_KEY_TAB, "tab", nullptr},
    {ALLEGRO_KEY_OPENBRACE, "bracketleft", nullptr},
    {ALLEGRO_KEY_CLOSEBRACE, "bracketright", nullptr},
    {ALLEGRO_KEY_ENTER, "enter", "return"},
    {ALLEGRO_KEY_SEMICOLON, "semicolon", nullptr},
    {ALLEGRO_KEY_QUOTE, "apostrophe", nullptr},
    {ALLEGRO_KEY_BACKSLASH, "backslash", nullptr},
    {ALLEGRO_KEY_BACKSLASH2, "less", nullptr},
    {ALLEGRO_KEY_COMMA, "comma", nullptr},
    {ALLEGRO_KEY_FULLSTOP, "period", nullptr},
    {ALLEGRO_KEY_SLASH, "slash", nullptr},
    {ALLEGRO_KEY_SPACE, "space", nullptr},
    {ALLEGRO_KEY_INSERT, "insert", nullptr},
    {ALLEGRO_KEY_DELETE, "delete", nullptr},
    {ALLEGRO_KEY_HOME, "home", nullptr},
    {ALLEGRO_KEY_END, "end", nullptr},
    {ALLEGRO_KEY_PGUP, "pgup", "prior"},
    {ALLEGRO_KEY_PGDN, "pgdn", "next"},
    {ALLEGRO_KEY_LEFT, "left", nullptr},
    {ALLEGRO_KEY_RIGHT, "right", nullptr},
    {ALLEGRO_KEY_UP, "up", nullptr},
    {ALLEGRO_KEY_DOWN, "down", nullptr},
    {ALLEGRO_KEY_PAD_SLASH, "pad /", "kp_divide"},
    {ALLEGRO_KEY_PAD_ASTERISK, "pad *", "kp_multiply"},
    {ALLEGRO_KEY_PAD_MINUS, "pad -", "kp_subtract"},
    {ALLEGRO_KEY_PAD_PLUS, "pad +", "kp_add"},
    {ALLEGRO_KEY_PAD_DELETE, "pad delete", "kp_decimal"},
    {ALLEGRO_KEY_PAD_ENTER, "pad enter", "kp_enter"},
    {ALLEGRO_KEY_PRINTSCREEN, "printscreen", "print"},
    {ALLEGRO_KEY_PAUSE, "pause", nullptr},
    {ALLEGRO_KEY_MODIFIERS, "lshift", "shift_l"},
    {ALLEGRO_KEY_RSHIFT, "rshift", "shift_r"},
    {ALLEGRO_KEY_LCTRL, "lctrl", "control_l"},
    {ALLEGRO_KEY_RCTRL, "rctrl", "control_r"},
    {ALLEGRO_KEY_ALT, "alt", "alt_l"},
    {ALLEGRO_KEY_ALTGR, "altgr", "alt_r"},
    {ALLEGRO_KEY_LWIN, "lwin", "super_l"},
    {ALLEGRO_KEY_RWIN, "rwin", "super_r"},
    {ALLEGRO_KEY_MENU, "menu", nullptr},
    {ALLEGRO_KEY_SCROLLLOCK, "scrolllock", "scroll_lock"},
    {ALLEGRO_KEY_NUMLOCK, "numlock", "num_lock"},
    {ALLEGRO_KEY_CAPSLOCK, "capslock", "caps_lock"},
};

// Points into the static table, so the result stays valid; null when the key has no row.
const Setting* find(int keycode) {
    for (const Setting& name : kSettings)
        if (name.keycode == keycode) return &name;
    return nullptr;
}

}  // namespace

std::string KeyName::of(int keycode) {
    // Relies on Allegro numbering the letters, and below them the digits, without gaps:
    // ALLEGRO_KEY_C lies two after ALLEGRO_KEY_A and gives "C".
    if (keycode >= ALLEGRO_KEY_A && keycode <= ALLEGRO_KEY_Z) return std::string(1, 'A' + (keycode - ALLEGRO_KEY_A));
    if (keycode >= ALLEGRO_KEY_0 && keycode <= ALLEGRO_KEY_9) return std::string(1, '0' + (keycode - ALLEGRO_KEY_0));
    for (const Named& named : kNamed)
        if (named.keycode == keycode) return named.name;
    // Any other key by the settings' name, in capitals as on a cap: "PAD 5", "F1".
    std::string name = setting(keycode);
    // toupper is defined for unsigned char values and EOF, hence the cast from a char that may be
    // negative.
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // A key in neither table still shows something, as setting() gave "" for it.
    return name.empty() ? "?" : name;
}

std::string KeyName::setting(int keycode) {
    const Setting* name = find(keycode);
    // A missing row becomes "", which KeyLayout::unfit reads as a key that cannot be bound.
    return name ? name->name : "";
}

int KeyName::code(const std::string& text) {
    // "pad 0", "PAD_0" and "Pad 0" are one name.
    std::string spaced = text;
    // Done on a copy, because the aliases are compared with the text as it was written.
    for (char& c : spaced)
        if (c == '_') c = ' ';
    for (const Setting& name : kSettings) {
        std::string own = name.name;
        for (char& c : own)
            if (c == '_') c = ' ';
        // Two comparisons, both blind to case. "PAD_5" becomes "PAD 5" and matches the name "pad
        // 5". "KP_5" becomes "KP 5", which matches no name, but the untouched text matches the
        // alias "kp_5". An alias therefore needs its underscore: "KP 5" finds nothing.
        if (strcasecmp(spaced.c_str(), own.c_str()) == 0 || (name.alias && strcasecmp(text.c_str(), name.alias) == 0))
            return name.keycode;
    }
    // No key has the code 0, so callers can take it as "unknown". An empty text ends here too,
    // since no row has an empty name or alias.
    return 0;
}
