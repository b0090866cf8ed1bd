#pragma once

// The abstract inputs a player gives a hero. 9 and 11 are unassigned.
enum InputEvent {
    UP_PRESSED = 0,
    UP_RELEASED = 1,
    DOWN_PRESSED = 2,
    DOWN_RELEASED = 3,
    LEFT_PRESSED = 4,
    LEFT_RELEASED = 5,
    RIGHT_PRESSED = 6,
    RIGHT_RELEASED = 7,
    ATTACK_PRESSED = 8,
    ITEM1_PRESSED = 10,
    ITEM2_PRESSED = 12
};

// Every input there is: a number from a file or the other machine is an input only
// when it is one of these.
constexpr InputEvent kInputEvents[] = {UP_PRESSED,     UP_RELEASED,   DOWN_PRESSED,  DOWN_RELEASED,
                                       LEFT_PRESSED,   LEFT_RELEASED, RIGHT_PRESSED, RIGHT_RELEASED,
                                       ATTACK_PRESSED, ITEM1_PRESSED, ITEM2_PRESSED};

constexpr bool isInputCode(int code) {
    for (const InputEvent event : kInputEvents)
        if (event == code) return true;
    return false;
}
