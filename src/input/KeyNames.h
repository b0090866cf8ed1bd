#pragma once

#include <string>

// The names of the keys a player may bind, as Allegro names them (al_keycode_to_name),
// in small letters: what the settings file keeps ("keys1_up = w", "pad enter") and the
// screens show. A fixed table rather than Allegro's call, which needs the keyboard
// installed and on X gives the X keymap's names instead; a setting must mean the same
// key on every start. X's names ("Return", "KP_Enter") are read too.
class KeyNames {
public:
    // The key's name as the settings keep it ("w", "up", "pad 5"); "" for a key without one.
    static std::string of(int keycode);
    // The key of a name, whatever its case, "_" for a space; 0 for a name of no key.
    static int code(const std::string& name);
    // The name as a key cap shows it: in capitals, "W", "UP", "PAD 5".
    static std::string shown(int keycode);
};
