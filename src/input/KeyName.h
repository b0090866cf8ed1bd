#pragma once

#include <string>

// A key's names: as a player reads it on the keyboard ("A", "Left", "Enter"), and as
// the settings file keeps it ("keys1_up = w"). The pages that name keys take them from
// the layout in use and their names from here.
class KeyName {
public:
    static std::string of(int keycode);
    // The name the settings keep: Allegro's own (al_keycode_to_name without a driver's),
    // in small letters ("w", "up", "pad 5", "lshift"); "" for a key without one.
    static std::string setting(int keycode);
    // The key of a setting's name, whatever its case, "_" for a space, X's names
    // ("Return", "KP_5") too; 0 for a name of no key.
    static int code(const std::string& name);
};
