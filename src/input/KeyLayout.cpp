/*
 * Maps key events to hero inputs and judges whether a layout can be played. lookup searches the
 * table of keys and turns the position found into a hero and an input. The checks build on each
 * other: unfit judges a key alone, refusal adds clashes with the other actions, and problem runs
 * refusal over the whole layout. The messages they return are empty when there is nothing to
 * object to.
 */
#include "input/KeyLayout.h"

#include <allegro5/allegro.h>

#include "input/KeyName.h"

namespace {

// Indexed by Action, as are kReleased and kActionNames, so a new action needs its entry at the
// same place. kReleased stops after the four directions, which must therefore come first.
const InputEvent kPressed[KeyLayout::kActions] = {UP_PRESSED,     DOWN_PRESSED,  LEFT_PRESSED, RIGHT_PRESSED,
                                                  ATTACK_PRESSED, ITEM1_PRESSED, ITEM2_PRESSED};
const InputEvent kReleased[] = {UP_RELEASED, DOWN_RELEASED, LEFT_RELEASED, RIGHT_RELEASED};
constexpr int kDirections = 4;
const char* const kActionNames[KeyLayout::kActions] = {"up", "down", "left", "right", "attack", "item 1", "item 2"};

// Keys every screen gives a meaning of its own, and why none may steer.
struct Kept {
    int keycode;
    const char* why;
};
const Kept kKept[] = {
    {ALLEGRO_KEY_ESCAPE, "Escape leaves: it cannot be a game key"},
    {ALLEGRO_KEY_F11, "F11 switches fullscreen: it cannot be a game key"},
    {ALLEGRO_KEY_1, "1 is player 1's start key: it cannot be a game key"},
    {ALLEGRO_KEY_2, "2 is player 2's start key: it cannot be a game key"},
    {ALLEGRO_KEY_PAUSE, "Pause pauses the game: it cannot be a game key"},
    {ALLEGRO_KEY_BACKSPACE, "Backspace pauses the game: it cannot be a game key"},
};

const char* keptReason(int keycode) {
    for (const Kept& kept : kKept)
        if (kept.keycode == keycode) return kept.why;
    return nullptr;
}

std::string holder(int player, int action) {
    return "player " + std::to_string(player + 1) + "'s " + kActionNames[action] + " key";
}

}  // namespace

KeyLayout::KeyLayout(const int (&first)[kActions], const int (&second)[kActions]) {
    for (int a = 0; a < kActions; ++a) {
        keys[0][a] = first[a];
        keys[1][a] = second[a];
    }
}

KeyLayout::Binding KeyLayout::lookup(int eventType, int keycode) const {
    const bool down = eventType == ALLEGRO_EVENT_KEY_DOWN;
    if (!down && eventType != ALLEGRO_EVENT_KEY_UP) return Binding{kNothing, UP_PRESSED};
    // Tested before the table, so Escape keeps its meaning even if set() has put it in a layout.
    if (keycode == ALLEGRO_KEY_ESCAPE) return Binding{down ? kNothing : kLeaveToTitle, UP_PRESSED};
    for (int player = 0; player < kPlayers; ++player)
        for (int a = 0; a < kActions; ++a) {
            // Skipping the release of an attack or item key also keeps the index inside kReleased.
            // On the keyboard layout, releasing D finds index 3 and gives RIGHT_RELEASED, while
            // releasing R finds index 4 and ends as kNothing.
            if (keys[player][a] != keycode || (!down && a >= kDirections)) continue;
            return Binding{player == 0 ? kHero1 : kHero2, down ? kPressed[a] : kReleased[a]};
        }
    // The event is a filler here: callers must look at the target first.
    return Binding{kNothing, UP_PRESSED};
}

std::string KeyLayout::unfit(int keycode) {
    if (const char* why = keptReason(keycode)) return why;
    // Also catches 0, which KeyName::code gives for a name it does not know.
    if (KeyName::setting(keycode).empty()) return "that key has no name the settings could keep";
    return "";
}

std::string KeyLayout::refusal(int player, Action action, int keycode) const {
    const std::string why = unfit(keycode);
    if (!why.empty()) return why;
    // The action's own place is passed over, so a key may be set again where it already is, and
    // problem can test each key against its own layout. Asking for S as player 1's up key on the
    // keyboard layout gives "S is player 1's down key already".
    for (int p = 0; p < kPlayers; ++p)
        for (int a = 0; a < kActions; ++a)
            if (keys[p][a] == keycode && (p != player || a != action))
                return KeyName::of(keycode) + " is " + holder(p, a) + " already";
    return "";
}

std::string KeyLayout::problem() const {
    for (int p = 0; p < kPlayers; ++p)
        for (int a = 0; a < kActions; ++a) {
            // Stops at the first objection, so a key held twice is reported at the earlier of its
            // two places.
            const std::string why = refusal(p, static_cast<Action>(a), keys[p][a]);
            if (!why.empty()) return holder(p, a) + ": " + why;
        }
    return "";
}

bool KeyLayout::operator==(const KeyLayout& other) const {
    for (int p = 0; p < kPlayers; ++p)
        for (int a = 0; a < kActions; ++a)
            if (keys[p][a] != other.keys[p][a]) return false;
    return true;
}

const char* KeyLayout::actionName(Action action) { return kActionNames[action]; }

const KeyLayout& KeyLayout::keyboard() {
    // Listed in the order of Action: W up, S down, A left, D right, then attack and the two items.
    static const KeyLayout layout({ALLEGRO_KEY_W, ALLEGRO_KEY_S, ALLEGRO_KEY_A, ALLEGRO_KEY_D, ALLEGRO_KEY_R,
                                   ALLEGRO_KEY_T, ALLEGRO_KEY_Y},
                                  {ALLEGRO_KEY_UP, ALLEGRO_KEY_DOWN, ALLEGRO_KEY_LEFT, ALLEGRO_KEY_RIGHT, ALLEGRO_KEY_I,
                                   ALLEGRO_KEY_O, ALLEGRO_KEY_P});
    return layout;
}

const KeyLayout& KeyLayout::cabinet() {
    static const KeyLayout layout({ALLEGRO_KEY_Q, ALLEGRO_KEY_W, ALLEGRO_KEY_E, ALLEGRO_KEY_R, ALLEGRO_KEY_A,
                                   ALLEGRO_KEY_S, ALLEGRO_KEY_D},
                                  {ALLEGRO_KEY_T, ALLEGRO_KEY_Y, ALLEGRO_KEY_U, ALLEGRO_KEY_I, ALLEGRO_KEY_Z,
                                   ALLEGRO_KEY_X, ALLEGRO_KEY_C});
    return layout;
}
