/*
 * Wraps Allegro's joystick calls, guarding against an absent driver, an inactive pad and too high
 * a stick number.
 */
#include "input/AllegroPads.h"

void AllegroPads::reconfigure() {
    if (al_is_joystick_installed()) al_reconfigure_joysticks();
}

int AllegroPads::count() const { return al_is_joystick_installed() ? al_get_num_joysticks() : 0; }

ALLEGRO_JOYSTICK* AllegroPads::pad(int index) const {
    ALLEGRO_JOYSTICK* joystick = al_get_joystick(index);
    // An inactive pad gives null too, so callers need only one check.
    return joystick && al_get_joystick_active(joystick) ? joystick : nullptr;
}

bool AllegroPads::isDigital(ALLEGRO_JOYSTICK* pad, int stick) const {
    return stick < al_get_joystick_num_sticks(pad) && (al_get_joystick_stick_flags(pad, stick) & ALLEGRO_JOYFLAG_DIGITAL);
}
