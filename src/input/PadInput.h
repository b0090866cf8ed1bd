#pragma once

#include <allegro5/allegro.h>

#include <vector>

#include "input/Command.h"
#include "input/PadProfile.h"

class PadSource;

// Turns pad events into commands. The first connected pad is player 1's, the
// second player 2's; a pad plugged in later takes the first free place, and a pad
// pulled out lets go of everything it held. The stick (past its dead zone), a hat
// d-pad and a button d-pad steer together; only changes of the steered directions
// become presses and releases, so no direction is left held when nothing is.
class PadInput {
public:
    static constexpr int kPlayers = 2;

    explicit PadInput(PadSource& source);

    void setProfile(const PadProfile& profile) { this->profile = profile; }
    // Uses another device list from now on (tests' stand-in); takes its pads at once.
    void setSource(PadSource& source);
    // Takes the pads the source lists now into free places; no commands.
    void scan();
    // A pad event, or a configuration change, as commands appended to `out`.
    void read(const ALLEGRO_EVENT& event, std::vector<Command>& out);
    // Lets go of everything every pad holds.
    void releaseAll(std::vector<Command>& out);
    // The pad driving a player, or null.
    ALLEGRO_JOYSTICK* padOf(int player) const { return pads[player].joystick; }

private:
    enum Direction { kUp, kDown, kLeft, kRight, kDirections };
    struct Pad {
        ALLEGRO_JOYSTICK* joystick = nullptr;
        // The analog stick's and the hat's leaning, -1 to 1 on each axis.
        float stick[2] = {0, 0};
        float hat[2] = {0, 0};
        bool dpadButton[kDirections] = {};
        // The directions sent to the hero as held.
        bool held[kDirections] = {};
        bool startHeld = false;
    };

    void reconfigure(std::vector<Command>& out);
    void axis(Pad& pad, int player, const ALLEGRO_JOYSTICK_EVENT& event, std::vector<Command>& out);
    void button(Pad& pad, int player, int number, bool down, std::vector<Command>& out);
    // Sends the changes between what is held now and what was sent.
    void steer(Pad& pad, int player, std::vector<Command>& out);
    void letGo(Pad& pad, int player, std::vector<Command>& out);
    int playerOf(const ALLEGRO_JOYSTICK* joystick) const;

    PadSource* source;
    PadProfile profile;
    Pad pads[kPlayers];
};
