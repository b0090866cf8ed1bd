// Playing alone as a player meets it: one start key held on the title starts a game in
// which the computer steers hero 2, which walks off with no key pressed for it, and the
// game kept as the last game plays again the same.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "Desktop.h"
#include "Journey.h"
#include "Picture.h"

namespace {


// The recording's inputs for hero 2 (its "step hero event" lines, heroes counted from 1).
int inputsForHeroTwo(const std::string& replay) {
    int n = 0;
    for (const std::string& line : fileLines(replay)) {
        int step = 0, hero = 0, event = 0;
        char rest = 0;
        if (std::sscanf(line.c_str(), "%d %d %d%c", &step, &hero, &event, &rest) == 3 && hero == 2) ++n;
    }
    return n;
}

TEST(ComputerPartner, OneStartKeyHeldStartsAGameWhoseSecondHeroWalksByItselfAndReplaysTheSame) {
    const Program& program = keyboardProgram();
    Desktop desktop;
    ASSERT_TRUE(desktop.ok());
    std::string played;
    {
        GameProcess game(desktop, {program.path, true, true, true, kUnbeatableTable});
        ASSERT_TRUE(reachTitle(game, "partner")) << game.errors();
        // Player 1's start key alone: two seconds of hold, then the instructions.
        game.xdotool({"keydown", "1"});
        Screenshot last = game.screenshot();
        ASSERT_TRUE(waitUntil(game, Seen::instructions, 20.0, &last)) << game.errors();
        ASSERT_TRUE(waitUntilStill(game, 0, 0, 1280, 720, 10.0));
        last = game.screenshot();
        last.save("partner-instructions");
        game.xdotool({"keyup", "1"});
        ASSERT_TRUE(waitUntil(game, Seen::game, 15.0, &last)) << game.errors();

        const int heroTwo = Seen::heroClass(last, 1);
        ASSERT_GE(heroTwo, 0);
        Seen::Spot start{false, 0, 0};
        ASSERT_TRUE(waitUntil(
            game, [&](const Screenshot& s) { return (start = Seen::heroSprite(s, heroTwo)).found; }, 10.0, &last))
            << "hero 2 is not seen";
        // No key is pressed for either hero: hero 2 walks all the same.
        Seen::Spot now{false, 0, 0};
        const bool walked = waitUntil(
            game,
            [&](const Screenshot& s) {
                now = Seen::heroSprite(s, heroTwo);
                return now.found && std::hypot(now.x - start.x, now.y - start.y) > 40.0;
            },
            20.0, &last);
        last.save("partner-walking");
        ASSERT_TRUE(walked) << "hero 2 stood still";
        game.press("Escape");
        ASSERT_TRUE(waitUntil(game, Seen::titleLanded, 15.0)) << game.errors();
        played = game.readFile("last.replay");
        game.closeWindow();
        EXPECT_EQ(game.waitForExit(), 0) << game.errors();
        EXPECT_EQ(sanitizerReport(game), "");
    }
    ASSERT_NE(played, "");
    EXPECT_GT(inputsForHeroTwo(played), 0) << "the computer's inputs are kept with the game";

    // The kept game played back ends where and as it was left.
    GameProcess replayed(desktop, {program.path, true, true, true, kUnbeatableTable, nullptr, {"--replay", "played.replay"},
                                   {{"played.replay", played}}});
    ASSERT_TRUE(replayed.waitForWindow()) << replayed.errors();
    Screenshot start = replayed.screenshot();
    ASSERT_TRUE(waitUntil(replayed, Seen::game, 15.0, &start)) << replayed.errors();
    ASSERT_TRUE(waitUntil(replayed, Seen::titleLanded, 60.0)) << replayed.errors();
    EXPECT_EQ(replayed.errors().find("ended differently"), std::string::npos) << replayed.errors();
    replayed.closeWindow();
    EXPECT_EQ(replayed.waitForExit(), 0) << replayed.errors();
    EXPECT_EQ(sanitizerReport(replayed), "");
}

}  // namespace
