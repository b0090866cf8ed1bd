/*
 * Turns each Allegro event into a list of commands. Key events go through readKey, which consults
 * the layouts the screen passed in, and joystick events go to PadInput, which appends to the same
 * list. That list is one reused member, cleared at the start of read and of releaseAll, so a
 * caller must finish with it before calling either again.
 */
#include "input/Controls.h"

#include "input/InitialsLayout.h"
#include "input/KeyLayout.h"

namespace {

// The title's start keys, the same in both builds.
constexpr int kStartKeys[PadInput::kPlayers] = {ALLEGRO_KEY_1, ALLEGRO_KEY_2};

Command of(Command::Kind kind, int player = 0) {
    Command command;
    command.kind = kind;
    command.player = player;
    return command;
}

}  // namespace

// The pads keep a pointer to allegroPads, which is why that member is declared before them. Room
// for 16 covers the largest list releaseAll builds for two players: five commands each, ten in
// all.
Controls::Controls() : pads(allegroPads) { commands.reserve(16); }

const Controls::Commands& Controls::read(const ALLEGRO_EVENT& event, const KeyLayout* game,
                                         const InitialsLayout* initials) {
    // An event of a type not handled below returns the empty list.
    commands.clear();
    switch (event.type) {
    case ALLEGRO_EVENT_KEY_DOWN:
    case ALLEGRO_EVENT_KEY_UP:
        readKey(event, game, initials);
        break;
    case ALLEGRO_EVENT_JOYSTICK_AXIS:
    case ALLEGRO_EVENT_JOYSTICK_BUTTON_DOWN:
    case ALLEGRO_EVENT_JOYSTICK_BUTTON_UP:
    case ALLEGRO_EVENT_JOYSTICK_CONFIGURATION:
        pads.read(event, commands);
        break;
    default:
        break;
    }
    return commands;
}

void Controls::readKey(const ALLEGRO_EVENT& event, const KeyLayout* game, const InitialsLayout* initials) {
    const bool down = event.type == ALLEGRO_EVENT_KEY_DOWN;
    const int key = event.keyboard.keycode;
    for (int player = 0; player < PadInput::kPlayers; ++player)
        if (key == kStartKeys[player]) commands.push_back(of(down ? Command::kStartDown : Command::kStartUp, player));

    // Allegro on X reports the Pause key as a switch: one press comes as its down, the
    // next as its up. Each is a press.
    if (key == ALLEGRO_KEY_PAUSE || (down && key == ALLEGRO_KEY_BACKSPACE)) commands.push_back(of(Command::kPause));

    bool back = false;
    if (game) {
        // One key may add several commands. With both keyboard layouts given, pressing D adds
        // RIGHT_PRESSED for hero 0 here and kNextLetter for player 0 further down.
        const KeyLayout::Binding binding = game->lookup(event.type, key);
        if (binding.target == KeyLayout::kHero1 || binding.target == KeyLayout::kHero2) {
            Command command = of(Command::kHero, binding.target == KeyLayout::kHero1 ? 0 : 1);
            command.hero = binding.event;
            commands.push_back(command);
        }
        back = binding.target == KeyLayout::kLeaveToTitle;
    }
    if (initials && down && (key == ALLEGRO_KEY_ENTER || key == ALLEGRO_KEY_PAD_ENTER))
        commands.push_back(of(Command::kEnter));
    if (initials && down) {
        const InitialsLayout::Binding binding = initials->lookup(key);
        if (binding.action != InitialsLayout::kNoAction) {
            Command command = of(Command::kInitials, binding.player);
            command.initials = binding.action;
            commands.push_back(command);
        }
    }
    // A release always ends in exactly one of kBack or kProceed, after whatever else the key gave.
    if (down) return;
    // Escape acts on release everywhere, as the game layouts' own Escape does.
    back = back || key == ALLEGRO_KEY_ESCAPE;
    commands.push_back(of(back ? Command::kBack : Command::kProceed));
}

const Controls::Commands& Controls::releaseAll() {
    commands.clear();
    // Sent whether or not the direction is held, since no record of held keys is kept here.
    static const InputEvent kReleases[] = {UP_RELEASED, DOWN_RELEASED, LEFT_RELEASED, RIGHT_RELEASED};
    for (int player = 0; player < PadInput::kPlayers; ++player) {
        for (InputEvent release : kReleases) {
            Command command = of(Command::kHero, player);
            command.hero = release;
            commands.push_back(command);
        }
        commands.push_back(of(Command::kStartUp, player));
    }
    // The pads' own state is forgotten without sending it twice.
    Commands padReleases;
    // Dropped, because the loop above has already released every direction and start key of each
    // player.
    pads.releaseAll(padReleases);
    return commands;
}
