/*
 * Gives each joystick a player's slot and turns its events into commands. Stick, hat and d-pad
 * readings are stored in the slot, and steer then compares the directions they amount to with
 * those already held and sends the differences. Buttons are sent as they come, apart from Start,
 * whose state is remembered. A pad must hold a slot, given by scan, before its axis and button
 * events count, and it keeps that slot until it disappears or the source is changed.
 */
#include "input/PadInput.h"

#include "input/PadSource.h"

namespace {

// The stick that is the left stick; other analog sticks (right stick, triggers) are not used.
constexpr int kLeftStick = 0;
// A hat's axes are -1, 0 or 1; anything past half is a press.
constexpr float kHatThreshold = 0.5f;

// Both tables follow the order up, down, left, right, which steer and button use as their index.
const InputEvent kPressed[] = {UP_PRESSED, DOWN_PRESSED, LEFT_PRESSED, RIGHT_PRESSED};
const InputEvent kReleased[] = {UP_RELEASED, DOWN_RELEASED, LEFT_RELEASED, RIGHT_RELEASED};

Command hero(int player, InputEvent event) {
    Command command;
    command.kind = Command::kHero;
    command.player = player;
    command.hero = event;
    return command;
}

Command initials(int player, InitialsLayout::Action action) {
    Command command;
    command.kind = Command::kInitials;
    command.player = player;
    command.initials = action;
    return command;
}

Command of(Command::Kind kind, int player) {
    Command command;
    command.kind = kind;
    command.player = player;
    return command;
}

}  // namespace

// Claims no pad yet: that takes a scan, a new source or a configuration event.
PadInput::PadInput(PadSource& source) : source(&source) {}

void PadInput::setSource(PadSource& other) {
    // Joysticks of the old source mean nothing to the new one, so the slots are emptied before
    // scan fills them. No releases are sent here.
    for (Pad& pad : pads) pad = Pad();
    source = &other;
    scan();
}

int PadInput::playerOf(const ALLEGRO_JOYSTICK* joystick) const {
    // An empty slot holds a null joystick, so without the null test a null argument would match
    // it.
    for (int player = 0; player < kPlayers; ++player)
        if (joystick && pads[player].joystick == joystick) return player;
    return -1;
}

void PadInput::scan() {
    for (int i = 0; i < source->count(); ++i) {
        ALLEGRO_JOYSTICK* joystick = source->pad(i);
        // A pad that already has a player is passed over, which lets scan run again without giving
        // one pad two slots.
        if (!joystick || playerOf(joystick) >= 0) continue;
        // The first free slot wins. When all are taken, the pad waits for a later scan.
        for (Pad& pad : pads) {
            if (pad.joystick) continue;
            pad = Pad();
            pad.joystick = joystick;
            break;
        }
    }
}

void PadInput::reconfigure(std::vector<Command>& out) {
    source->reconfigure();
    for (int player = 0; player < kPlayers; ++player) {
        // Slots do not move up: if player 0's pad goes, player 1 keeps theirs, and a new pad takes
        // slot 0 in the scan at the end.
        Pad& pad = pads[player];
        if (!pad.joystick) continue;
        bool present = false;
        for (int i = 0; i < source->count() && !present; ++i) present = source->pad(i) == pad.joystick;
        if (present) continue;
        // A dropped hero simply stops, as if every key were released.
        letGo(pad, player, out);
        // Must follow letGo, which needs the held directions to know what to release.
        pad = Pad();
    }
    scan();
}

void PadInput::read(const ALLEGRO_EVENT& event, std::vector<Command>& out) {
    if (event.type == ALLEGRO_EVENT_JOYSTICK_CONFIGURATION) {
        reconfigure(out);
        return;
    }
    const int player = playerOf(event.joystick.id);
    if (player < 0) return;
    Pad& pad = pads[player];
    switch (event.type) {
    case ALLEGRO_EVENT_JOYSTICK_AXIS:
        axis(pad, player, event.joystick, out);
        break;
    case ALLEGRO_EVENT_JOYSTICK_BUTTON_DOWN:
        button(pad, player, event.joystick.button, true, out);
        break;
    case ALLEGRO_EVENT_JOYSTICK_BUTTON_UP:
        button(pad, player, event.joystick.button, false, out);
        break;
    default:
        break;
    }
}

void PadInput::axis(Pad& pad, int player, const ALLEGRO_JOYSTICK_EVENT& event, std::vector<Command>& out) {
    // Axis 0 is horizontal and 1 vertical; the test also keeps the index inside the two-element
    // arrays.
    if (event.axis < 0 || event.axis > 1) return;
    // Linux drivers often report the d-pad as a digital stick rather than buttons.
    if (source->isDigital(event.id, event.stick)) pad.hat[event.axis] = event.pos;
    else if (event.stick == kLeftStick) pad.stick[event.axis] = event.pos;
    else return;
    steer(pad, player, out);
}

void PadInput::button(Pad& pad, int player, int number, bool down, std::vector<Command>& out) {
    const int dpad[kDirections] = {profile.dpadUp, profile.dpadDown, profile.dpadLeft, profile.dpadRight};
    bool steering = false;
    for (int d = 0; d < kDirections; ++d) {
        if (number != dpad[d]) continue;
        pad.dpadButton[d] = down;
        steering = true;
    }
    if (steering) steer(pad, player, out);

    // Acts on a change alone, so a repeated down neither starts nor pauses twice.
    if (number == profile.start && down != pad.startHeld) {
        pad.startHeld = down;
        out.push_back(of(down ? Command::kStartDown : Command::kStartUp, player));
        if (down) out.push_back(of(Command::kPause, player));
    }
    if (!down) {
        // Every button's release arrives here, those of the d-pad and Start included.
        out.push_back(of(number == profile.select ? Command::kBack : Command::kProceed, player));
        return;
    }
    // Separate tests rather than a chain: a number that stands in several profile fields sends a
    // command for each, and the screen picks those it knows.
    if (number == profile.select) out.push_back(of(Command::kBackDown, player));
    if (number == profile.attack) out.push_back(hero(player, ATTACK_PRESSED));
    if (number == profile.item1) out.push_back(hero(player, ITEM1_PRESSED));
    if (number == profile.item2) out.push_back(hero(player, ITEM2_PRESSED));
    if (number == profile.forward) out.push_back(initials(player, InitialsLayout::kForward));
    if (number == profile.back) out.push_back(initials(player, InitialsLayout::kBack));
}

void PadInput::steer(Pad& pad, int player, std::vector<Command>& out) {
    const float dead = static_cast<float>(profile.deadZone);
    // The three sources are joined, so a direction stays held until the last of them lets go. A
    // stick exactly at the dead zone counts as centred.
    const bool now[kDirections] = {
        pad.stick[1] < -dead || pad.hat[1] < -kHatThreshold || pad.dpadButton[kUp],
        pad.stick[1] > dead || pad.hat[1] > kHatThreshold || pad.dpadButton[kDown],
        pad.stick[0] < -dead || pad.hat[0] < -kHatThreshold || pad.dpadButton[kLeft],
        pad.stick[0] > dead || pad.hat[0] > kHatThreshold || pad.dpadButton[kRight],
    };
    // Releases first, so a sweep from one side to the other never holds both.
    for (int d = 0; d < kDirections; ++d) {
        if (now[d] || !pad.held[d]) continue;
        pad.held[d] = false;
        out.push_back(hero(player, kReleased[d]));
    }
    for (int d = 0; d < kDirections; ++d) {
        if (!now[d] || pad.held[d]) continue;
        pad.held[d] = true;
        out.push_back(hero(player, kPressed[d]));
        // Left and right also pick the previous or next letter of the initials.
        if (d == kLeft) out.push_back(initials(player, InitialsLayout::kPreviousLetter));
        // Swinging the stick from full left to full right sends LEFT_RELEASED, RIGHT_PRESSED and
        // kNextLetter, in that order. Further movement on the same side sends nothing, as the
        // direction is already held.
        if (d == kRight) out.push_back(initials(player, InitialsLayout::kNextLetter));
    }
}

// Sends releases for what is held and zeroes the readings, but leaves the joystick in its slot. A
// stick still pushed over presses again with its next axis event.
void PadInput::letGo(Pad& pad, int player, std::vector<Command>& out) {
    for (int d = 0; d < kDirections; ++d) {
        if (pad.held[d]) out.push_back(hero(player, kReleased[d]));
        pad.held[d] = pad.dpadButton[d] = false;
    }
    pad.stick[0] = pad.stick[1] = pad.hat[0] = pad.hat[1] = 0;
    if (pad.startHeld) out.push_back(of(Command::kStartUp, player));
    // With this cleared, the button's real release later sends no second kStartUp, though its
    // kProceed or kBack still goes out.
    pad.startHeld = false;
}

void PadInput::releaseAll(std::vector<Command>& out) {
    // An empty slot holds nothing and so adds nothing.
    for (int player = 0; player < kPlayers; ++player) letGo(pads[player], player, out);
}
