#pragma once

#include <allegro5/allegro.h>

#include <algorithm>
#include <vector>

#include "input/PadSource.h"

// A stand-in for the list of connected pads, and the joystick events they would
// send. These machines have no input devices, so pads are tested with events made
// here, handed to the game the way its loop hands on what Allegro queues.
class FakePads : public PadSource {
public:
    // Digital sticks (a d-pad reported as axes) are this one and above.
    static constexpr int kHatStick = 3;

    // Distinct handles, never looked into.
    ALLEGRO_JOYSTICK* handle(int n) { return reinterpret_cast<ALLEGRO_JOYSTICK*>(&handles[n]); }

    std::vector<ALLEGRO_JOYSTICK*> connected;
    int reconfigurations = 0;

    void reconfigure() override { ++reconfigurations; }
    int count() const override { return static_cast<int>(connected.size()); }
    ALLEGRO_JOYSTICK* pad(int index) const override { return connected[index]; }
    bool isDigital(ALLEGRO_JOYSTICK*, int stick) const override { return stick >= kHatStick; }

    void plug(ALLEGRO_JOYSTICK* pad) { connected.push_back(pad); }
    void pull(ALLEGRO_JOYSTICK* pad) {
        connected.erase(std::remove(connected.begin(), connected.end(), pad), connected.end());
    }

    static ALLEGRO_EVENT axis(ALLEGRO_JOYSTICK* pad, int stick, int axis, float pos) {
        ALLEGRO_EVENT event = {};
        event.type = ALLEGRO_EVENT_JOYSTICK_AXIS;
        event.joystick.id = pad;
        event.joystick.stick = stick;
        event.joystick.axis = axis;
        event.joystick.pos = pos;
        return event;
    }
    static ALLEGRO_EVENT button(ALLEGRO_JOYSTICK* pad, int number, bool down) {
        ALLEGRO_EVENT event = {};
        event.type = down ? ALLEGRO_EVENT_JOYSTICK_BUTTON_DOWN : ALLEGRO_EVENT_JOYSTICK_BUTTON_UP;
        event.joystick.id = pad;
        event.joystick.button = number;
        return event;
    }
    static ALLEGRO_EVENT configuration() {
        ALLEGRO_EVENT event = {};
        event.type = ALLEGRO_EVENT_JOYSTICK_CONFIGURATION;
        return event;
    }

private:
    char handles[8] = {};
};
