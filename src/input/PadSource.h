#pragma once

#include <allegro5/allegro.h>

// The list of connected pads. Allegro's own in the game; a stand-in in tests,
// since the machines the tests run on have no input devices.
class PadSource {
public:
    virtual ~PadSource() {}
    // Brings the list up to date after a configuration event (a pad came or went).
    virtual void reconfigure() = 0;
    virtual int count() const = 0;
    // The index-th connected pad, or null.
    virtual ALLEGRO_JOYSTICK* pad(int index) const = 0;
    // A digital stick is a d-pad reported as a pair of axes.
    virtual bool isDigital(ALLEGRO_JOYSTICK* pad, int stick) const = 0;
};
