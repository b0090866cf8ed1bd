// The instructions show the keys as set: a key set otherwise than the build's stands
// on its cap in the build's rows; everything else is the picture as it was made.
#include <allegro5/allegro.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "frontend/InfoScreen.h"
#include "input/KeyLayout.h"
#include "support/Canvas.h"

namespace {

// A cap's place in the picture: action column, row (keyboard's two, then cabinet's two).
struct Cap {
    int action;
    int row;
};
constexpr int kCapX = 404, kCapPitch = 128, kRowY = 434, kRowPitch = 52, kHalf = 60, kHeight = 48;

// The instructions drawn with these keys over this build's.
struct Drawn {
    Drawn(const KeyLayout& keys, const KeyLayout& build) {
        screen.keys = &keys;
        screen.buildKeys = &build;
        // As it stands once its fade-in is over.
        screen.transition = nullptr;
        screen.render(nullptr, 0.0);
    }
    bool same(const Drawn& other, Cap cap) const {
        for (int y = kRowY + kRowPitch * cap.row; y < kRowY + kRowPitch * cap.row + kHeight; ++y)
            for (int x = kCapX + kCapPitch * cap.action - kHalf; x < kCapX + kCapPitch * cap.action + kHalf; ++x)
                if (!(canvas.at(x, y) == other.canvas.at(x, y))) return false;
        return true;
    }
    Canvas canvas;
    Game::InfoScreen screen;
};

TEST(InstructionsKeys, AKeySetOtherwiseShowsOnItsOwnCapInTheBuildsRows) {
    const Drawn asBuilt(KeyLayout::keyboard(), KeyLayout::keyboard());
    ASSERT_NE(asBuilt.screen.instructionsImage, nullptr);

    KeyLayout q = KeyLayout::keyboard(), z = KeyLayout::keyboard();
    q.set(0, KeyLayout::kUp, ALLEGRO_KEY_Q);
    z.set(0, KeyLayout::kUp, ALLEGRO_KEY_Z);
    const Drawn withQ(q, KeyLayout::keyboard()), withZ(z, KeyLayout::keyboard());
    EXPECT_FALSE(withQ.same(asBuilt, {0, 0}));
    EXPECT_FALSE(withQ.same(withZ, {0, 0})) << "the cap shows the key it is";
    for (Cap other : {Cap{1, 0}, Cap{0, 1}, Cap{0, 2}, Cap{6, 3}}) EXPECT_TRUE(withQ.same(asBuilt, other));

    // The cabinet build's keys are its own rows; a long name gets a wide cap.
    KeyLayout cabinet = KeyLayout::cabinet();
    cabinet.set(1, KeyLayout::kAttack, ALLEGRO_KEY_SPACE);
    const Drawn cabinetBuilt(KeyLayout::cabinet(), KeyLayout::cabinet());
    const Drawn withSpace(cabinet, KeyLayout::cabinet());
    EXPECT_FALSE(withSpace.same(cabinetBuilt, {4, 3}));
    EXPECT_TRUE(withSpace.same(cabinetBuilt, {4, 1}));
    if (getenv("SAVE_INSTRUCTIONS")) withSpace.canvas.save("/tmp/instructions-space.png");
}

}  // namespace
