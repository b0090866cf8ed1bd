#pragma once

#include "input/PadSource.h"

// The pads Allegro's joystick driver finds; none when it is not installed.
class AllegroPads : public PadSource {
public:
    void reconfigure() override;
    int count() const override;
    ALLEGRO_JOYSTICK* pad(int index) const override;
    bool isDigital(ALLEGRO_JOYSTICK* pad, int stick) const override;
};
