/*
 * Checks how key events become hero input: a layout's lookup takes an Allegro event type and a
 * keycode and gives a target with an input event, or kNothing. Tables pin down both built-in
 * layouts, keys that must stay dead and the reasons for refusing a new binding. A further test
 * changes a copy of a layout and follows the change into the InitialsLayout built from it. The
 * rest match key names with keycodes in both directions and compare them with Allegro's own,
 * installing a keyboard driver for that.
 */
#include <allegro5/allegro.h>
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "input/InitialsLayout.h"
#include "input/KeyLayout.h"
#include "input/KeyName.h"

namespace {

// Stands for a layout in the tables; layoutOf turns it into the real object when a test runs.
enum LayoutId { kKeyboard, kCabinet };

// Anything but kKeyboard gives the cabinet, so a third layout would need its own branch.
const KeyLayout& layoutOf(LayoutId id) { return id == kKeyboard ? KeyLayout::keyboard() : KeyLayout::cabinet(); }

// A keycode has one meaning only within its layout: W is up on the keyboard and down on the
// cabinet, so a row must be read together with its layout.
struct KeyCase {
    LayoutId layout;
    int keycode;
    KeyLayout::Target target;
    InputEvent onDown;
    // Only direction keys answer their release.
    bool answersUp;
    // Filler when answersUp is false: those rows carry UP_PRESSED here, and the test does not
    // compare it.
    InputEvent onUp;
};

constexpr KeyLayout::Target H1 = KeyLayout::kHero1;
constexpr KeyLayout::Target H2 = KeyLayout::kHero2;

// Seven keys for each hero in each layout: four directions, attack and two items. Several keys
// change meaning between layouts; R, for example, is hero 1's attack on the keyboard and hero 1's
// right on the cabinet.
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

// Labels a failure with the layout as well as the number, since the same keycode can occur under
// both.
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
            // The release of an attack or item key must not reach a hero, so checking the target
            // alone is enough.
            EXPECT_EQ(up.target, KeyLayout::kNothing);
        }
    }
}

// The press is checked too: it must give kNothing, so that one stroke of the key leaves once and
// not twice.
TEST(KeyLayouts, EscapeLeavesForTheTitleOnReleaseOnly) {
    for (LayoutId id : {kKeyboard, kCabinet}) {
        const KeyLayout& layout = layoutOf(id);
        EXPECT_EQ(layout.lookup(ALLEGRO_EVENT_KEY_DOWN, ALLEGRO_KEY_ESCAPE).target, KeyLayout::kNothing);
        EXPECT_EQ(layout.lookup(ALLEGRO_EVENT_KEY_UP, ALLEGRO_KEY_ESCAPE).target, KeyLayout::kLeaveToTitle);
    }
}

std::vector<int> digits() {
    std::vector<int> keys;
    // Relies on Allegro numbering the keys 0 to 9 consecutively.
    for (int k = ALLEGRO_KEY_0; k <= ALLEGRO_KEY_9; ++k) keys.push_back(k);
    return keys;
}

// For the cabinet, the 12 letters here and the 14 in kBoundKeys make up the whole alphabet; for
// the keyboard only five unbound letters are tried.
TEST(KeyLayouts, KeysOfTheOtherLayoutDoNothing) {
    std::vector<int> keyboardDead = {ALLEGRO_KEY_Q, ALLEGRO_KEY_E, ALLEGRO_KEY_Z, ALLEGRO_KEY_X, ALLEGRO_KEY_C};
    std::vector<int> cabinetDead = {ALLEGRO_KEY_B, ALLEGRO_KEY_F,    ALLEGRO_KEY_G,    ALLEGRO_KEY_H,
                                    ALLEGRO_KEY_J, ALLEGRO_KEY_K,    ALLEGRO_KEY_L,    ALLEGRO_KEY_M,
                                    ALLEGRO_KEY_N, ALLEGRO_KEY_O,    ALLEGRO_KEY_P,    ALLEGRO_KEY_V,
                                    ALLEGRO_KEY_UP, ALLEGRO_KEY_DOWN, ALLEGRO_KEY_LEFT, ALLEGRO_KEY_RIGHT};
    // Digits are dead in lookup on both layouts, even 1 and 2, which the refusal test below knows
    // as start keys: they are kept back from players without driving a hero.
    for (int k : digits()) {
        keyboardDead.push_back(k);
        cabinetDead.push_back(k);
    }
    const struct {
        LayoutId layout;
        // A reference, so both vectors must outlive the table.
        const std::vector<int>& keys;
    } cases[] = {{kKeyboard, keyboardDead}, {kCabinet, cabinetDead}};
    for (const auto& c : cases) {
        for (int key : c.keys) {
            SCOPED_TRACE("key " + std::to_string(key));
            for (int type : {ALLEGRO_EVENT_KEY_DOWN, ALLEGRO_EVENT_KEY_UP})
                EXPECT_EQ(layoutOf(c.layout).lookup(type, key).target, KeyLayout::kNothing);
        }
    }
}

// Allegro sends KEY_CHAR in addition to KEY_DOWN and repeats it while a key is held, so answering
// it would give a hero the same press several times.
TEST(KeyLayouts, OnlyKeyDownAndKeyUpCount) {
    EXPECT_EQ(KeyLayout::keyboard().lookup(ALLEGRO_EVENT_KEY_CHAR, ALLEGRO_KEY_W).target, KeyLayout::kNothing);
    EXPECT_EQ(KeyLayout::cabinet().lookup(ALLEGRO_EVENT_KEY_CHAR, ALLEGRO_KEY_Q).target, KeyLayout::kNothing);
}

}  // namespace

namespace {

struct RefusalCase {
    // Counts from 0 while the reasons count from 1: player 0 asking for S is told that it is
    // player 1's down key.
    int player;
    KeyLayout::Action action;
    int keycode;
    // What the reason says; "" for a key taken.
    const char* says;
};

// On the keyboard build's layout: what a player may take, and why not when not.
TEST(KeyLayouts, AKeyTakenElsewhereOrKeptByTheGameIsRefusedWithTheReason) {
    // W for player 0's up is accepted because it is that very action's key already; S is refused,
    // though it belongs to the same player, because it drives another action. Q is free on this
    // layout even though the cabinet uses it.
    const RefusalCase cases[] = {
        {0, KeyLayout::kUp, ALLEGRO_KEY_W, ""},
        {0, KeyLayout::kUp, ALLEGRO_KEY_Q, ""},
        {1, KeyLayout::kItem2, ALLEGRO_KEY_PAD_ENTER, ""},
        {0, KeyLayout::kUp, ALLEGRO_KEY_S, "S is player 1's down key already"},
        {0, KeyLayout::kAttack, ALLEGRO_KEY_UP, "Up is player 2's up key already"},
        {1, KeyLayout::kItem1, ALLEGRO_KEY_Y, "Y is player 1's item 2 key already"},
        {0, KeyLayout::kUp, ALLEGRO_KEY_ESCAPE, "Escape leaves"},
        {0, KeyLayout::kUp, ALLEGRO_KEY_F11, "F11 switches fullscreen"},
        {1, KeyLayout::kDown, ALLEGRO_KEY_1, "1 is player 1's start key"},
        {1, KeyLayout::kDown, ALLEGRO_KEY_2, "2 is player 2's start key"},
        {0, KeyLayout::kLeft, ALLEGRO_KEY_PAUSE, "Pause pauses the game"},
        {0, KeyLayout::kLeft, ALLEGRO_KEY_BACKSPACE, "Backspace pauses the game"},
        {0, KeyLayout::kLeft, ALLEGRO_KEY_KANJI, "no name"},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE("key " + std::to_string(c.keycode));
        const std::string why = KeyLayout::keyboard().refusal(c.player, c.action, c.keycode);
        // The reason is searched for the expected words rather than compared whole, so the text
        // around them may differ.
        if (*c.says == '\0') EXPECT_EQ(why, "");
        else EXPECT_NE(why.find(c.says), std::string::npos) << why;
    }
    EXPECT_EQ(KeyLayout::keyboard().problem(), "");
    EXPECT_EQ(KeyLayout::cabinet().problem(), "");
}

// A key set in place of the build's steers as the build's did, and the old one is free.
TEST(KeyLayouts, ASetKeyDrivesItsActionAndTheInitialsFollow) {
    // A copy: the changes must not reach the built-in layout, or the comparison with keyboard()
    // below would find no difference.
    KeyLayout layout = KeyLayout::keyboard();
    layout.set(0, KeyLayout::kUp, ALLEGRO_KEY_Q);
    layout.set(1, KeyLayout::kAttack, ALLEGRO_KEY_SPACE);
    layout.set(0, KeyLayout::kLeft, ALLEGRO_KEY_J);
    EXPECT_EQ(layout.lookup(ALLEGRO_EVENT_KEY_DOWN, ALLEGRO_KEY_Q).event, UP_PRESSED);
    EXPECT_EQ(layout.lookup(ALLEGRO_EVENT_KEY_UP, ALLEGRO_KEY_Q).event, UP_RELEASED);
    // Setting a key replaces the action's old one rather than adding a second, so W no longer
    // steers.
    EXPECT_EQ(layout.lookup(ALLEGRO_EVENT_KEY_DOWN, ALLEGRO_KEY_W).target, KeyLayout::kNothing);
    EXPECT_EQ(layout.lookup(ALLEGRO_EVENT_KEY_DOWN, ALLEGRO_KEY_SPACE).target, KeyLayout::kHero2);
    // The new attack key keeps the rule of attack keys and stays silent on release, while Q above,
    // now a direction, answers both ways.
    EXPECT_EQ(layout.lookup(ALLEGRO_EVENT_KEY_UP, ALLEGRO_KEY_SPACE).target, KeyLayout::kNothing);
    EXPECT_EQ(layout.lookup(ALLEGRO_EVENT_KEY_UP, ALLEGRO_KEY_ESCAPE).target, KeyLayout::kLeaveToTitle);
    EXPECT_TRUE(layout != KeyLayout::keyboard());

    // Built after the keys were set, so it takes its roles from them: player 0's left key gives
    // the previous letter and player 1's attack key gives forward. The old left key A must have
    // lost its role.
    const InitialsLayout initials(layout);
    EXPECT_EQ(initials.lookup(ALLEGRO_KEY_J).action, InitialsLayout::kPreviousLetter);
    EXPECT_EQ(initials.lookup(ALLEGRO_KEY_J).player, 0);
    EXPECT_EQ(initials.lookup(ALLEGRO_KEY_A).action, InitialsLayout::kNoAction);
    EXPECT_EQ(initials.lookup(ALLEGRO_KEY_SPACE).action, InitialsLayout::kForward);
    EXPECT_EQ(initials.lookup(ALLEGRO_KEY_SPACE).player, 1);
    // The reverse question, from action to key, must agree with lookup.
    EXPECT_EQ(initials.keyOf(0, InitialsLayout::kPreviousLetter), ALLEGRO_KEY_J);
}

// Every name the settings keep is one key's, read back whatever its case.
TEST(KeyName, EveryNameIsOneKeysAndReadsBackInAnyCase) {
    int named = 0;
    // Starts at 1 because 0 is what code gives for a name it does not know.
    for (int key = 1; key < ALLEGRO_KEY_MAX; ++key) {
        const std::string name = KeyName::setting(key);
        if (name.empty()) continue;
        ++named;
        std::string upper = name;
        // toupper is undefined for negative values other than EOF, which a plain char may hold,
        // hence the detour through unsigned char.
        for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        // This also proves the names unique: were two keys to share one, code could return only
        // one of them and the other would fail here.
        EXPECT_EQ(KeyName::code(name), key) << name;
        EXPECT_EQ(KeyName::code(upper), key) << upper;
    }
    // Keys without a setting name are skipped above, so without this count a table that named
    // nothing would pass.
    EXPECT_GT(named, 100);
    // Reading accepts more spellings than setting writes: pad_0 and KP_0 lead to the same key,
    // which has just one name in the settings.
    EXPECT_EQ(KeyName::code("pad_0"), ALLEGRO_KEY_PAD_0);
    EXPECT_EQ(KeyName::code("KP_0"), ALLEGRO_KEY_PAD_0);
    EXPECT_EQ(KeyName::code("Return"), ALLEGRO_KEY_ENTER);
    EXPECT_EQ(KeyName::setting(ALLEGRO_KEY_COMMA), "comma");
    EXPECT_EQ(KeyName::code("nothing"), 0);
    EXPECT_EQ(KeyName::code(""), 0);
    EXPECT_EQ(KeyName::of(ALLEGRO_KEY_PAD_5), "PAD 5");
}

// The names are Allegro's own, where it has one rather than a number: asked of the
// keyboard driver the tests have, which has no names of its own.
TEST(KeyName, AreAllegrosOwn) {
    if (!al_install_keyboard()) GTEST_SKIP() << "no keyboard driver to ask";
    // One key serves as a probe for the driver's naming. The keyboard is uninstalled before
    // GTEST_SKIP because that returns from the test at once.
    if (std::string(al_keycode_to_name(ALLEGRO_KEY_ENTER)) != "ENTER") {
        al_uninstall_keyboard();
        GTEST_SKIP() << "the keyboard driver here names keys by its own keymap";
    }
    for (int key = 1; key < ALLEGRO_KEY_MAX; ++key) {
        std::string allegro = al_keycode_to_name(key);
        // rfind with position 0 looks only at the beginning of the text; a name starting with KEY
        // is one of Allegro's numbered placeholders, so there is nothing to compare.
        if (KeyName::setting(key).empty() || allegro.rfind("KEY", 0) == 0) continue;
        // Allegro's names are in upper case and the settings' in lower, as with comma above.
        for (char& c : allegro) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // EXPECT and not ASSERT: a mismatch must not leave the test before the keyboard is
        // uninstalled.
        EXPECT_EQ(KeyName::setting(key), allegro);
    }
    al_uninstall_keyboard();
}

}  // namespace
