/*
 * Holds the two key layouts to a table of what each key should do. A lookup takes an Allegro event
 * type and keycode and returns a binding, made of a target and an input event, with kNothing as
 * the target for keys that do not count. The tests cover bound keys, Escape, keys a layout leaves
 * dead, and event types other than key down and key up. Lookups are made on const layouts, so the
 * order of the cases does not matter.
 */
#include <allegro5/allegro.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input/KeyLayout.h"

namespace {

enum LayoutId { kKeyboard, kCabinet };

const KeyLayout& layoutOf(LayoutId id) { return id == kKeyboard ? KeyLayout::keyboard() : KeyLayout::cabinet(); }

// One key of one layout with the answers expected for its press and its release.
struct KeyCase {
    LayoutId layout;
    int keycode;
    KeyLayout::Target target;
    InputEvent onDown;
    // Only direction keys answer their release.
    bool answersUp;
    // Read only when answersUp is true; the UP_PRESSED in the other rows is a filler and is never
    // compared.
    InputEvent onUp;
};

constexpr KeyLayout::Target H1 = KeyLayout::kHero1;
constexpr KeyLayout::Target H2 = KeyLayout::kHero2;

// Seven keys for each hero in each layout. The same key may mean different things: W is up for the
// first hero on the keyboard layout but down on the cabinet, and R attacks on one and walks right
// on the other. A changed binding needs its row changed here.
const KeyCase kBoundKeys[] = {
    {kKeyboard, ALLEGRO_KEY_W, H1, UP_PRESSED, true, UP_RELEASED},
    {kKeyboard, ALLEGRO_KEY_S, H1, DOWN_PRESSED, true, DOWN_RELEASED},
    {kKeyboard, ALLEGRO_KEY_A, H1, LEFT_PRESSED, true, LEFT_RELEASED},
    {kKeyboard, ALLEGRO_KEY_D, H1, RIGHT_PRESSED, true, RIGHT_RELEASED},
    {kKeyboard, ALLEGRO_KEY_R, H1, ATTACK_PRESSED, false, UP_PRESSED},
    {kKeyboard, ALLEGRO_KEY_T, H1, ITEM1_PRESSED, false, UP_PRESSED},
    {kKeyboard, ALLEGRO_KEY_Y, H1, ITEM2_PRESSED, false, UP_PRESSED},
    {kKeyboard, ALLEGRO_KEY_UP, H2, UP_PRESSED, true, UP_RELEASED},
    {kKeyboard, ALLEGRO_KEY_DOWN, H2, DOWN_PRESSED, true, DOWN_RELEASED},
    {kKeyboard, ALLEGRO_KEY_LEFT, H2, LEFT_PRESSED, true, LEFT_RELEASED},
    {kKeyboard, ALLEGRO_KEY_RIGHT, H2, RIGHT_PRESSED, true, RIGHT_RELEASED},
    {kKeyboard, ALLEGRO_KEY_I, H2, ATTACK_PRESSED, false, UP_PRESSED},
    {kKeyboard, ALLEGRO_KEY_O, H2, ITEM1_PRESSED, false, UP_PRESSED},
    {kKeyboard, ALLEGRO_KEY_P, H2, ITEM2_PRESSED, false, UP_PRESSED},
    {kCabinet, ALLEGRO_KEY_Q, H1, UP_PRESSED, true, UP_RELEASED},
    {kCabinet, ALLEGRO_KEY_W, H1, DOWN_PRESSED, true, DOWN_RELEASED},
    {kCabinet, ALLEGRO_KEY_E, H1, LEFT_PRESSED, true, LEFT_RELEASED},
    {kCabinet, ALLEGRO_KEY_R, H1, RIGHT_PRESSED, true, RIGHT_RELEASED},
    {kCabinet, ALLEGRO_KEY_A, H1, ATTACK_PRESSED, false, UP_PRESSED},
    {kCabinet, ALLEGRO_KEY_S, H1, ITEM1_PRESSED, false, UP_PRESSED},
    {kCabinet, ALLEGRO_KEY_D, H1, ITEM2_PRESSED, false, UP_PRESSED},
    {kCabinet, ALLEGRO_KEY_T, H2, UP_PRESSED, true, UP_RELEASED},
    {kCabinet, ALLEGRO_KEY_Y, H2, DOWN_PRESSED, true, DOWN_RELEASED},
    {kCabinet, ALLEGRO_KEY_U, H2, LEFT_PRESSED, true, LEFT_RELEASED},
    {kCabinet, ALLEGRO_KEY_I, H2, RIGHT_PRESSED, true, RIGHT_RELEASED},
    {kCabinet, ALLEGRO_KEY_Z, H2, ATTACK_PRESSED, false, UP_PRESSED},
    {kCabinet, ALLEGRO_KEY_X, H2, ITEM1_PRESSED, false, UP_PRESSED},
    {kCabinet, ALLEGRO_KEY_C, H2, ITEM2_PRESSED, false, UP_PRESSED},
};

// Names the failing row, since all rows share the same expectations and a keycode alone would not
// tell the layouts apart.
std::string describe(const KeyCase& c) {
    return std::string(c.layout == kKeyboard ? "keyboard " : "cabinet ") + "key " + std::to_string(c.keycode);
}

TEST(KeyLayouts, EveryKeyDrivesItsHeroAsTabled) {
    for (const KeyCase& c : kBoundKeys) {
        SCOPED_TRACE(describe(c));
        const KeyLayout& layout = layoutOf(c.layout);
        const KeyLayout::Binding down = layout.lookup(ALLEGRO_EVENT_KEY_DOWN, c.keycode);
        EXPECT_EQ(down.target, c.target);
        EXPECT_EQ(down.event, c.onDown);
        const KeyLayout::Binding up = layout.lookup(ALLEGRO_EVENT_KEY_UP, c.keycode);
        if (c.answersUp) {
            EXPECT_EQ(up.target, c.target);
            EXPECT_EQ(up.event, c.onUp);
        } else {
            // The target alone is checked: once it is kNothing, the table has no expectation for
            // the event.
            EXPECT_EQ(up.target, KeyLayout::kNothing);
        }
    }
}

// Escape is bound to its release, the reverse of the attack and item keys, which answer the press
// alone.
TEST(KeyLayouts, EscapeLeavesForTheTitleOnReleaseOnly) {
    for (LayoutId id : {kKeyboard, kCabinet}) {
        const KeyLayout& layout = layoutOf(id);
        EXPECT_EQ(layout.lookup(ALLEGRO_EVENT_KEY_DOWN, ALLEGRO_KEY_ESCAPE).target, KeyLayout::kNothing);
        EXPECT_EQ(layout.lookup(ALLEGRO_EVENT_KEY_UP, ALLEGRO_KEY_ESCAPE).target, KeyLayout::kLeaveToTitle);
    }
}

// Counts through the keycodes, which works because Allegro numbers the top-row digits
// consecutively. The keypad digits have other codes and are not covered.
std::vector<int> digits() {
    std::vector<int> keys;
    for (int k = ALLEGRO_KEY_0; k <= ALLEGRO_KEY_9; ++k) keys.push_back(k);
    return keys;
}

// Dead keys include those only the other layout binds, such as Q for the keyboard and the arrows
// for the cabinet, and some that neither binds, such as B and the digits.
TEST(KeyLayouts, KeysOfTheOtherLayoutDoNothing) {
    std::vector<int> keyboardDead = {ALLEGRO_KEY_Q, ALLEGRO_KEY_E, ALLEGRO_KEY_Z, ALLEGRO_KEY_X, ALLEGRO_KEY_C};
    std::vector<int> cabinetDead = {ALLEGRO_KEY_B, ALLEGRO_KEY_F,    ALLEGRO_KEY_G,    ALLEGRO_KEY_H,
                                    ALLEGRO_KEY_J, ALLEGRO_KEY_K,    ALLEGRO_KEY_L,    ALLEGRO_KEY_M,
                                    ALLEGRO_KEY_N, ALLEGRO_KEY_O,    ALLEGRO_KEY_P,    ALLEGRO_KEY_V,
                                    ALLEGRO_KEY_UP, ALLEGRO_KEY_DOWN, ALLEGRO_KEY_LEFT, ALLEGRO_KEY_RIGHT};
    for (int k : digits()) {
        keyboardDead.push_back(k);
        cabinetDead.push_back(k);
    }
    const struct {
        LayoutId layout;
        // A reference, so both vectors must outlive the table; they are locals of the same test.
        const std::vector<int>& keys;
    } cases[] = {{kKeyboard, keyboardDead}, {kCabinet, cabinetDead}};
    for (const auto& c : cases) {
        for (int key : c.keys) {
            SCOPED_TRACE("key " + std::to_string(key));
            // Both event types are tried because a key could be dead on press and still answer its
            // release.
            for (int type : {ALLEGRO_EVENT_KEY_DOWN, ALLEGRO_EVENT_KEY_UP})
                EXPECT_EQ(layoutOf(c.layout).lookup(type, key).target, KeyLayout::kNothing);
        }
    }
}

// Allegro sends KEY_CHAR alongside KEY_DOWN and repeats it while a key is held, so answering it
// would turn one press into several. W and Q are used because each is bound for both press and
// release in its layout.
TEST(KeyLayouts, OnlyKeyDownAndKeyUpCount) {
    EXPECT_EQ(KeyLayout::keyboard().lookup(ALLEGRO_EVENT_KEY_CHAR, ALLEGRO_KEY_W).target, KeyLayout::kNothing);
    EXPECT_EQ(KeyLayout::cabinet().lookup(ALLEGRO_EVENT_KEY_CHAR, ALLEGRO_KEY_Q).target, KeyLayout::kNothing);
}

}  // namespace
