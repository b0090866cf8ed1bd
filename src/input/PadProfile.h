#pragma once

// Which pad button does what, and how far a stick must lean to count. The numbers
// are Allegro's button numbers; the defaults follow Xbox-style pads under Linux's
// xpad driver: A 0, B 1, X 2, Y 3, LB 4, RB 5, Back 6, Start 7, Guide 8, sticks 9
// and 10, and the d-pad as a hat, or as buttons 11 to 14 when the driver is told so.
struct PadProfile {
    static constexpr int kNoButton = -1;

    int attack = 0;
    int item1 = 2;
    int item2 = 1;
    // Initials entry: the layout's forward (next letter, confirm) and back.
    int forward = 0;
    int back = 1;
    int start = 7;
    // Does what Escape does.
    int select = 6;
    // The d-pad where it comes as buttons.
    int dpadLeft = 11;
    int dpadRight = 12;
    int dpadUp = 13;
    int dpadDown = 14;
    // Share of a stick's travel, 0 to 0.95, ignored around the centre.
    double deadZone = 0.25;
};
