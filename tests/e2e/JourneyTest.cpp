// The front end and a game as the players meet them, in both builds, through real key
// events on a private X server.
#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>

#include "Desktop.h"
#include "Journey.h"

namespace {

constexpr int kCentreX = 640;
constexpr int kCentreY = 360;
// The journey's game is the same maze every run, one where both heroes have room to
// walk before a monster comes: the clock's seed made each run meet another.
const char* const kJourneySeed = "42";

class Journeys : public testing::TestWithParam<Program> {
protected:
    std::string shot(const std::string& what) const { return std::string(GetParam().name) + "-" + what; }
};

struct HeroSpots {
    Seen::Spot hero[2];
    bool apart;  // both seen; else one hides the other
};

// Both heroes' sprites; a hero hidden under the other (they start on one spot) stands where it is.
bool findHeroes(const Screenshot& s, const int classes[2], HeroSpots& spots) {
    spots.hero[0] = Seen::heroSprite(s, classes[0]);
    spots.hero[1] = Seen::heroSprite(s, classes[1]);
    spots.apart = spots.hero[0].found && spots.hero[1].found;
    if (!spots.hero[0].found && spots.hero[1].found) spots.hero[0] = spots.hero[1];
    if (!spots.hero[1].found && spots.hero[0].found) spots.hero[1] = spots.hero[0];
    return spots.hero[0].found;
}

// A hurt hero flashes white for a second and a monster may stand over it: look
// again for a while before giving up.
bool findHeroesSoon(GameProcess& game, const int classes[2], HeroSpots& spots, Screenshot& shot) {
    for (double waited = 0; waited < 2.5; waited += 0.25) {
        shot = game.screenshot();
        if (findHeroes(shot, classes, spots)) return true;
        sleepFor(0.25);
    }
    return false;
}

// A monster may kill a hero at any moment; the game then ends on its own and its
// game-over screen follows within a few seconds.
bool gameEnds(GameProcess& game) {
    Screenshot s = game.screenshot();
    return waitUntil(game, Seen::gameOver, 10.0, &s);
}

TEST_P(Journeys, TitleInstructionsAndAGameUnderEachPlayersKeys) {
    const Program& program = GetParam();
    Desktop desktop;
    ASSERT_TRUE(desktop.ok());
    GameProcess::Options options{program.path};
    options.args = {"--seed", kJourneySeed};
    GameProcess game(desktop, options);
    ASSERT_TRUE(game.waitForWindow()) << game.errors();

    // The title slides in from above: the title area changes while it moves...
    int changes = 0;
    Screenshot before = game.screenshot();
    Screenshot now = before;
    for (double waited = 0; waited < 20 && !Seen::titleLanded(now); waited += 0.15) {
        sleepFor(0.15);
        now = game.screenshot();
        changes += !now.sameAs(before, 0, 0, 1280, 620);
        before = now;
    }
    ASSERT_TRUE(Seen::titleLanded(now)) << game.errors();
    now.save(shot("title"));
    EXPECT_GE(changes, 2);
    // ...and then stays where it landed.
    EXPECT_TRUE(waitUntilStill(game, 0, 0, 1280, 620, 5.0));

    // The prompt blinks.
    bool shown = false, hidden = false;
    for (double waited = 0; waited < 3 && !(shown && hidden); waited += 0.1) {
        const bool prompt = Seen::startPrompt(game.screenshot());
        shown = shown || prompt;
        hidden = hidden || !prompt;
        sleepFor(0.1);
    }
    EXPECT_TRUE(shown);
    EXPECT_TRUE(hidden);

    // One start key alone does nothing, whichever it is.
    for (const char* key : {"1", "2"}) {
        game.hold(key);
        bool ready = false;
        for (double waited = 0; waited < 1.5; waited += 0.1) {
            ready = ready || Seen::getReady(game.screenshot());
            sleepFor(0.1);
        }
        game.release(key);
        EXPECT_FALSE(ready) << "start key " << key << " alone";
        EXPECT_TRUE(Seen::titleLanded(game.screenshot())) << "start key " << key << " alone";
    }

    // Both held together: "Get ready to loot!", a fade and the instructions.
    game.xdotool({"keydown", "1", "keydown", "2"});
    Screenshot ready = game.screenshot();
    // It flashes every 0.05 s while the screen fades: look as often as possible.
    EXPECT_TRUE(waitUntil(game, Seen::getReady, 3.0, &ready, 0.0));
    ready.save(shot("get-ready"));
    Screenshot info = game.screenshot();
    ASSERT_TRUE(waitUntil(game, Seen::instructions, 15.0, &info)) << game.errors();
    ASSERT_TRUE(waitUntilStill(game, 0, 0, 1280, 720, 10.0));
    game.screenshot().save(shot("instructions"));

    // A key released there fades into a game.
    ASSERT_TRUE(reachGame(game, shot("journey"))) << game.errors();
    Screenshot first = game.screenshot();
    first.save(shot("game"));
    const int startClock = Seen::clock(first);
    EXPECT_GE(startClock, 85);
    EXPECT_LE(startClock, 90);

    // The clock counts down.
    sleepFor(2.2);
    Screenshot later = game.screenshot();
    const int laterClock = Seen::clock(later);
    EXPECT_FALSE(later.sameAs(first, 540, 20, 740, 80));
    EXPECT_GE(startClock - laterClock, 1);
    EXPECT_LE(startClock - laterClock, 5);

    // Two heroes of different classes, their portraits in their corners.
    const int classes[2] = {Seen::heroClass(later, 0), Seen::heroClass(later, 1)};
    ASSERT_GE(classes[0], 0);
    ASSERT_GE(classes[1], 0);
    EXPECT_NE(classes[0], classes[1]);

    // Each hero walks under its own player's direction keys and drags the view along:
    // the two stay mirrored about the centre of the screen (the view sits at their
    // midpoint), the one whose key was held moves that way, and the maze slides.
    // Walls may block some directions, never all four.
    HeroSpots spots;
    Screenshot previous = game.screenshot();
    bool ended = false;
    if (findHeroesSoon(game, classes, spots, previous)) {
        EXPECT_NEAR(spots.hero[0].x, kCentreX, 3);
        EXPECT_NEAR(spots.hero[0].y, kCentreY, 3);
    } else {
        ASSERT_TRUE(gameEnds(game)) << "no hero in sight";
        ended = true;
    }
    int walkedSteps[2] = {0, 0};
    for (int hero = 0; hero < 2 && !ended; ++hero) {
        const Program::Hero& keys = program.heroes[hero];
        const struct {
            const char* key;
            int dx, dy;
        } directions[] = {{keys.right, 1, 0}, {keys.left, -1, 0}, {keys.down, 0, 1}, {keys.up, 0, -1}};
        int walked = 0;
        for (const auto& d : directions) {
            SCOPED_TRACE(d.key);
            game.hold(d.key);
            sleepFor(0.35);
            game.release(d.key);
            sleepFor(0.3);
            Screenshot after = game.screenshot();
            HeroSpots moved;
            // Out of sight (under a monster, or flashing): nothing to measure for this key.
            if (!findHeroesSoon(game, classes, moved, after)) {
                ended = gameEnds(game);
                if (ended) break;
                continue;
            }
            // Back on one spot, the hero underneath cannot be told apart: nothing to measure.
            const bool apart = moved.apart;
            const Seen::Spot& mover = moved.hero[hero];
            const Seen::Spot& other = moved.hero[1 - hero];
            const int stepX = mover.x - spots.hero[hero].x, stepY = mover.y - spots.hero[hero].y;
            const int along = stepX * d.dx + stepY * d.dy, across = stepX * d.dy + stepY * d.dx;
            if (apart) {
                EXPECT_NEAR((mover.x + other.x) / 2.0, kCentreX, 4) << "key " << d.key;
                EXPECT_NEAR((mover.y + other.y) / 2.0, kCentreY, 4) << "key " << d.key;
                EXPECT_GE(along, -4) << "hero " << hero + 1 << " went against key " << d.key;
            }
            if (apart && along >= 12) {
                ++walked;
                // Sliding along a wall's corner may nudge it aside a little.
                EXPECT_LT(std::abs(across), along) << "hero " << hero + 1 << " went across key " << d.key;
                after.save(shot("hero" + std::to_string(hero + 1) + "-" + d.key));
                EXPECT_FALSE(after.sameAs(previous, 280, 160, 1000, 600)) << "the maze follows key " << d.key;
            }
            spots = moved;
            previous = after;
        }
        walkedSteps[hero] = walked;
    }

    // The other build's keys move nobody.
    if (!ended) {
        for (const char* key : program.foreignKeys) {
            game.hold(key);
            sleepFor(0.2);
            game.release(key);
        }
        sleepFor(0.3);
        HeroSpots still;
        Screenshot afterForeign = game.screenshot();
        if (findHeroesSoon(game, classes, still, afterForeign)) {
            // A blow to a hero shakes the drawn world by up to two art pixels, both heroes
            // alike: they stand as far apart as before, and about where they stood.
            constexpr int kShake = 4;
            const int apartX = still.hero[1].x - still.hero[0].x, apartY = still.hero[1].y - still.hero[0].y;
            EXPECT_NEAR(apartX, spots.hero[1].x - spots.hero[0].x, 1);
            EXPECT_NEAR(apartY, spots.hero[1].y - spots.hero[0].y, 1);
            for (int hero = 0; hero < 2; ++hero) {
                EXPECT_NEAR(still.hero[hero].x, spots.hero[hero].x, 1 + kShake) << "hero " << hero + 1;
                EXPECT_NEAR(still.hero[hero].y, spots.hero[hero].y, 1 + kShake) << "hero " << hero + 1;
            }
        } else {
            ASSERT_TRUE(gameEnds(game)) << "the heroes vanished while foreign keys were pressed";
            ended = true;
        }
    }

    // Escape held does nothing; released, it returns to the title at once.
    Screenshot left = game.screenshot();
    if (!ended) {
        game.hold("Escape");
        sleepFor(0.5);
        EXPECT_TRUE(Seen::game(game.screenshot()));
        game.release("Escape");
        // Only a game that has already ended (a hero fell just now) ignores Escape.
        ended = !waitUntil(game, [](const Screenshot& s) { return !Seen::game(s); }, 1.0, &left);
    }
    // A monster at the heroes hides them or stops them long before it kills one: only a
    // walk that the game outlived must have moved both heroes.
    if (!ended) {
        for (int hero = 0; hero < 2; ++hero) EXPECT_GE(walkedSteps[hero], 1) << "hero " << hero + 1 << " never walked";
    } else {
        // The game-over screen follows; once faded in, Escape leaves it for the title too.
        std::cout << "[     INFO ] a hero fell: the game ended before Escape\n";
        ASSERT_TRUE(waitUntil(game, Seen::gameOver, 10.0, &left)) << "Escape did not leave the game";
        sleepFor(1.5);
        game.press("Escape");
    }
    ASSERT_TRUE(reachTitle(game, shot("back"))) << game.errors();

    // Escape released on the title ends the program.
    game.press("Escape");
    EXPECT_EQ(game.waitForExit(), 0) << game.errors();
    EXPECT_EQ(sanitizerReport(game), "");
}

// The window's close button ends the program from every screen with status 0.
TEST_P(Journeys, CloseButtonEndsTheProgramOnTitleInstructionsAndGame) {
    const Program& program = GetParam();
    for (int screen = 0; screen < 3; ++screen) {
        SCOPED_TRACE(screen == 0 ? "title" : screen == 1 ? "instructions" : "game");
        Desktop desktop;
        ASSERT_TRUE(desktop.ok());
        GameProcess game(desktop, {program.path});
        ASSERT_TRUE(reachTitle(game, shot("close"))) << game.errors();
        if (screen >= 1) {
            ASSERT_TRUE(reachInstructions(game, shot("close"))) << game.errors();
        }
        if (screen >= 2) {
            ASSERT_TRUE(reachGame(game, shot("close"))) << game.errors();
        }
        game.closeWindow();
        EXPECT_EQ(game.waitForExit(), 0) << game.errors();
        EXPECT_EQ(sanitizerReport(game), "");
    }
}

INSTANTIATE_TEST_SUITE_P(Programs, Journeys, testing::Values(keyboardProgram(), cabinetProgram()),
                         [](const testing::TestParamInfo<Program>& info) { return programName(info.param); });

}  // namespace
