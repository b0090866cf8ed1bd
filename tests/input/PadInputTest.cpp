// Pads through the input layer with a stand-in device list and made events: the
// machines these tests run on have no input devices.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input/Controls.h"
#include "support/FakePads.h"

namespace {

constexpr int kLeftStick = 0;
constexpr int kX = 0;
constexpr int kY = 1;

// What each hero is told is held, built from the commands alone; a press of a held
// direction or a release of a free one would be a fault of the layer.
struct Heroes {
    bool held[2][4] = {};
    std::vector<std::string> faults;

    // Folds one batch of commands into held. Codes up to RIGHT_RELEASED come in pairs, a press and
    // then its release, so halving gives the direction and an even code is a press: code 7 is
    // direction 3, kRight, let go. Higher codes hold no direction and would index past held, so
    // they are skipped.
    void apply(const Controls::Commands& commands) {
        for (const Command& c : commands) {
            if (c.kind != Command::kHero || c.hero > RIGHT_RELEASED) continue;
            const int direction = c.hero / 2;
            const bool press = c.hero % 2 == 0;
            // A press must find its direction free and a release must find it held. Equality means
            // the layer told the hero something it already knew, which is noted here for the test
            // to check after its last event.
            if (held[c.player][direction] == press)
                faults.push_back("hero " + std::to_string(c.player) + " input " + std::to_string(c.hero));
            held[c.player][direction] = press;
        }
    }
    bool any(int player) const {
        for (bool h : held[player])
            if (h) return true;
        return false;
    }
};

class PadInputTest : public testing::Test {
protected:
    // Both pads are plugged in before the source is set, so they are connected without a
    // configuration event: pad 0 steers hero 0 and pad 1 hero 1.
    void SetUp() override {
        pads.plug(pads.handle(0));
        pads.plug(pads.handle(1));
        controls.pads.setSource(pads);
    }
    const Controls::Commands& send(const ALLEGRO_EVENT& event) {
        const Controls::Commands& commands = controls.read(event);
        heroes.apply(commands);
        return commands;
    }
    // Moves the stick with two events, x first, so the layer sees a point between: from {0.7, 0.7}
    // to {0, 1} it passes through {0, 0.7}.
    void stick(int pad, float x, float y) {
        send(FakePads::axis(pads.handle(pad), kLeftStick, kX, x));
        send(FakePads::axis(pads.handle(pad), kLeftStick, kY, y));
    }

    FakePads pads;
    Controls controls;
    Heroes heroes;
};

enum { kUp, kDown, kLeft, kRight };

struct Lean {
    float x, y;
};
struct StickCase {
    const char* name;
    std::vector<Lean> path;
    bool held[4];
};

// The axes steer separately, and negative y is up: {-0.7, -0.7} holds up and left together. The
// rows put 0.24 inside the default dead zone and 0.7 outside it. The holds are compared after the
// last lean, the faults over the whole path.
TEST_F(PadInputTest, TheStickSteersPastItsDeadZoneAndNeverLeavesAHeroWalking) {
    const StickCase cases[] = {
        {"inside the dead zone", {{0.2f, -0.2f}}, {false, false, false, false}},
        {"right", {{0.9f, 0.0f}}, {false, false, false, true}},
        {"up-left diagonal", {{-0.7f, -0.7f}}, {true, false, true, false}},
        {"right then released", {{1.0f, 0.0f}, {0.0f, 0.0f}}, {false, false, false, false}},
        {"swept right to left", {{1.0f, 0.0f}, {-1.0f, 0.0f}}, {false, false, true, false}},
        {"diagonal, then only its vertical let go", {{0.8f, 0.8f}, {0.8f, 0.1f}}, {false, false, false, true}},
        {"round all the diagonals and back to the middle",
         {{1, 0}, {0.7f, 0.7f}, {0, 1}, {-0.7f, 0.7f}, {-1, 0}, {-0.7f, -0.7f}, {0, -1}, {0.7f, -0.7f}, {0.1f, -0.1f}},
         {false, false, false, false}},
        {"settling inside the dead zone", {{0.9f, 0.9f}, {0.24f, -0.24f}}, {false, false, false, false}},
    };
    for (const StickCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Both sides start afresh. Without releaseAll the layer would still hold the last row's
        // directions and release them into an empty Heroes, which counts as a fault: the "right"
        // row, for one, ends with right held.
        controls.releaseAll();
        heroes = Heroes();
        for (const Lean& lean : c.path) stick(0, lean.x, lean.y);
        for (int d = 0; d < 4; ++d) EXPECT_EQ(heroes.held[0][d], c.held[d]) << "direction " << d;
        EXPECT_FALSE(heroes.any(1));
        // The message after << is evaluated only when the check fails, so front is not called on
        // an empty list.
        EXPECT_TRUE(heroes.faults.empty()) << heroes.faults.front();
    }
}

// Stick and hat can hold the same direction, and the hero lets go only when the last of them does:
// left outlives the stick's return to 0 and ends when the hat is centred.
TEST_F(PadInputTest, AHatAndDpadButtonsSteerAlongsideTheStick) {
    ALLEGRO_JOYSTICK* pad = pads.handle(1);
    send(FakePads::axis(pad, FakePads::kHatStick, kX, -1.0f));
    EXPECT_TRUE(heroes.held[1][kLeft]);
    // The stick leaning the same way and coming back does not end the hat's hold.
    send(FakePads::axis(pad, kLeftStick, kX, -1.0f));
    send(FakePads::axis(pad, kLeftStick, kX, 0.0f));
    EXPECT_TRUE(heroes.held[1][kLeft]);
    send(FakePads::axis(pad, FakePads::kHatStick, kX, 0.0f));
    EXPECT_FALSE(heroes.any(1));

    const PadProfile profile;
    send(FakePads::button(pad, profile.dpadUp, true));
    send(FakePads::button(pad, profile.dpadRight, true));
    EXPECT_TRUE(heroes.held[1][kUp]);
    EXPECT_TRUE(heroes.held[1][kRight]);
    send(FakePads::button(pad, profile.dpadUp, false));
    send(FakePads::button(pad, profile.dpadRight, false));
    EXPECT_FALSE(heroes.any(1));
    EXPECT_FALSE(heroes.any(0));
    EXPECT_TRUE(heroes.faults.empty()) << heroes.faults.front();
}

struct ButtonCase {
    const char* name;
    int button;
    bool down;
    std::vector<Command::Kind> kinds;
};

// The rows run in order on one pad with no reset between them, so each release row follows the
// press row of its button.
TEST_F(PadInputTest, ButtonsBecomeTheSameCommandsAsKeys) {
    const PadProfile p;
    const ButtonCase cases[] = {
        {"A pressed: attack and the initials' forward", p.attack, true, {Command::kHero, Command::kInitials}},
        {"A released: any button", p.attack, false, {Command::kProceed}},
        {"X pressed: first item", p.item1, true, {Command::kHero}},
        {"B pressed: second item and the initials' back", p.item2, true, {Command::kHero, Command::kInitials}},
        {"Start pressed: start, and a game's pause", p.start, true, {Command::kStartDown, Command::kPause}},
        {"Start released", p.start, false, {Command::kStartUp, Command::kProceed}},
        {"Back pressed: held, the options", p.select, true, {Command::kBackDown}},
        {"Back released: Escape", p.select, false, {Command::kBack}},
        {"a shoulder button pressed", 4, true, {}},
    };
    for (const ButtonCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Gives the Start release a press before it whatever row ran last; the commands of this
        // extra press are not checked.
        if (c.button == p.start && !c.down) send(FakePads::button(pads.handle(1), p.start, true));
        const Controls::Commands commands = send(FakePads::button(pads.handle(1), c.button, c.down));
        ASSERT_EQ(commands.size(), c.kinds.size());
        for (size_t i = 0; i < commands.size(); ++i) {
            EXPECT_EQ(commands[i].kind, c.kinds[i]);
            EXPECT_EQ(commands[i].player, 1);
        }
    }
    const Controls::Commands attack = send(FakePads::button(pads.handle(0), p.attack, true));
    EXPECT_EQ(attack[0].hero, ATTACK_PRESSED);
    EXPECT_EQ(attack[1].initials, InitialsLayout::kForward);
    EXPECT_EQ(send(FakePads::button(pads.handle(0), p.item1, true))[0].hero, ITEM1_PRESSED);
    EXPECT_EQ(send(FakePads::button(pads.handle(0), p.item2, true))[0].hero, ITEM2_PRESSED);
}

TEST_F(PadInputTest, LeftAndRightAlsoPickLetters) {
    stick(0, -1.0f, 0.0f);
    stick(0, 1.0f, 0.0f);
    const Controls::Commands again = send(FakePads::axis(pads.handle(0), kLeftStick, kX, 0.95f));
    EXPECT_TRUE(again.empty()) << "a stick still held right picks no further letter";
    send(FakePads::axis(pads.handle(0), kLeftStick, kX, 0.0f));
    const Controls::Commands right = send(FakePads::axis(pads.handle(0), kLeftStick, kX, 1.0f));
    ASSERT_EQ(right.size(), 2u);
    EXPECT_EQ(right[1].kind, Command::kInitials);
    EXPECT_EQ(right[1].initials, InitialsLayout::kNextLetter);
}

// The fixture's pads are already connected, so this test builds its own layer with none. Plugging
// and pulling take effect here when the configuration event is read.
TEST_F(PadInputTest, HotPlugTakesNewPadsAtOnceAndADroppedPadLetsGoOfEverything) {
    FakePads later;
    Controls fresh;
    fresh.pads.setSource(later);
    ALLEGRO_JOYSTICK* a = later.handle(0);
    ALLEGRO_JOYSTICK* b = later.handle(1);
    ALLEGRO_JOYSTICK* c = later.handle(2);
    EXPECT_TRUE(fresh.read(FakePads::button(a, 0, true)).empty()) << "no pad is connected yet";

    later.plug(a);
    fresh.read(FakePads::configuration());
    EXPECT_EQ(later.reconfigurations, 1);
    EXPECT_EQ(fresh.pads.padOf(0), a);
    later.plug(b);
    fresh.read(FakePads::configuration());
    EXPECT_EQ(fresh.pads.padOf(1), b);

    // Pad A holds right and Start; pulled out, its hero stops and its start is let go.
    fresh.read(FakePads::axis(a, kLeftStick, kX, 1.0f));
    fresh.read(FakePads::button(a, PadProfile().start, true));
    later.pull(a);
    const Controls::Commands dropped = fresh.read(FakePads::configuration());
    // The direction is let go before Start. Nothing comes for pad B, which holds nothing and keeps
    // the second place instead of moving up.
    ASSERT_EQ(dropped.size(), 2u);
    EXPECT_EQ(dropped[0].kind, Command::kHero);
    EXPECT_EQ(dropped[0].player, 0);
    EXPECT_EQ(dropped[0].hero, RIGHT_RELEASED);
    EXPECT_EQ(dropped[1].kind, Command::kStartUp);
    EXPECT_EQ(fresh.pads.padOf(0), nullptr);
    EXPECT_EQ(fresh.pads.padOf(1), b);
    EXPECT_TRUE(fresh.read(FakePads::axis(a, kLeftStick, kX, -1.0f)).empty());

    // A pad plugged in now takes the free first place; a third waits for one.
    later.plug(c);
    // C was plugged in first, so it takes the free place; A finds both taken and its events give
    // nothing, though it had the first place earlier.
    later.plug(a);
    fresh.read(FakePads::configuration());
    EXPECT_EQ(fresh.pads.padOf(0), c);
    EXPECT_EQ(fresh.pads.padOf(1), b);
    EXPECT_TRUE(fresh.read(FakePads::button(a, 0, true)).empty());
}

TEST_F(PadInputTest, TheProfileDecidesTheButtonsAndTheDeadZone) {
    PadProfile profile;
    profile.attack = 5;
    // The two leans below lie on either side of this: 0.45 must not steer and 0.55 must.
    profile.deadZone = 0.5;
    controls.pads.setProfile(profile);
    EXPECT_EQ(send(FakePads::button(pads.handle(0), 5, true))[0].hero, ATTACK_PRESSED);
    stick(0, 0.45f, 0.0f);
    EXPECT_FALSE(heroes.any(0));
    stick(0, 0.55f, 0.0f);
    EXPECT_TRUE(heroes.held[0][kRight]);
}

TEST_F(PadInputTest, ReleasingEverythingLetsGoOfKeysAndPadsAlike) {
    stick(0, 1.0f, 1.0f);
    const Controls::Commands released = controls.releaseAll();
    heroes.apply(released);
    EXPECT_FALSE(heroes.any(0));
    int startsLetGo = 0;
    for (const Command& c : released) startsLetGo += c.kind == Command::kStartUp;
    // Two start releases come although no Start was pressed in this test, so they do not depend on
    // a hold.
    EXPECT_EQ(startsLetGo, 2);
    // The pad's hold is forgotten: leaning again presses again.
    heroes = Heroes();
    stick(0, 1.0f, 0.0f);
    EXPECT_TRUE(heroes.held[0][kRight]);
}

}  // namespace
