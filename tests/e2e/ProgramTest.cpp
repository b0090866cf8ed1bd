#include <gtest/gtest.h>

#include "Desktop.h"

namespace {

struct Program {
    const char* name;
    const char* path;
};

void PrintTo(const Program& p, std::ostream* os) { *os << p.name; }

const Program kPrograms[] = {{"keyboard", KEYBOARD_PROGRAM}, {"cabinet", CABINET_PROGRAM}};

class EachProgram : public testing::TestWithParam<Program> {};

TEST_P(EachProgram, OpensItsWindowDrawsAndEndsOnTheCloseButton) {
    Desktop desktop;
    ASSERT_TRUE(desktop.ok());
    GameProcess game(desktop, {GetParam().path});
    ASSERT_TRUE(game.waitForWindow()) << game.errors();
    // The title fades in over a second; by then the screen is drawn.
    sleepFor(2.5);
    const Screenshot shot = game.screenshot();
    shot.save(std::string("window-") + GetParam().name);
    EXPECT_GT(shot.litShare(0, 0, 1280, 720), 0.01);
    game.closeWindow();
    EXPECT_EQ(game.waitForExit(), 0) << game.errors();
}

TEST_P(EachProgram, PlaysSilentlyWithoutASoundDevice) {
    Desktop desktop;
    ASSERT_TRUE(desktop.ok());
    GameProcess game(desktop, {GetParam().path, true, false});
    ASSERT_TRUE(game.waitForWindow()) << game.errors();
    sleepFor(2.5);
    EXPECT_GT(game.screenshot().litShare(0, 0, 1280, 720), 0.01);
    game.closeWindow();
    EXPECT_EQ(game.waitForExit(), 0) << game.errors();
    if (game.errors().find("failed to initialize the audio!") == std::string::npos)
        GTEST_SKIP() << "this machine has a sound device the program could open";
    EXPECT_NE(game.errors().find("failed to reserve samples for audio!"), std::string::npos);
}

TEST_P(EachProgram, ReportsAndFailsWithoutADisplay) {
    Desktop desktop;
    ASSERT_TRUE(desktop.ok());
    GameProcess game(desktop, {GetParam().path, true, true, false});
    EXPECT_NE(game.waitForExit(), 0);
    EXPECT_NE(game.errors().find("failed to create display!\n"), std::string::npos) << game.errors();
}

INSTANTIATE_TEST_SUITE_P(Programs, EachProgram, testing::ValuesIn(kPrograms),
                         [](const testing::TestParamInfo<Program>& info) { return std::string(info.param.name); });

}  // namespace
