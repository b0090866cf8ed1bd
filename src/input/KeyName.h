#pragma once

#include <string>

// A key's name as a player reads it on the keyboard: "A", "Left", "Enter". The pages that
// name keys take them from the layout in use and their names from here.
class KeyName {
public:
    static std::string of(int keycode);
};
