// Attract mode: the title left alone fades into a silent demo game played from a
// recording; a key, a pad button or the demo's end fades back to a title that behaves
// as after start-up.
#include <gtest/gtest.h>

#include <algorithm>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "FrontendRig.h"
#include "engine/Assets.h"
#include "engine/ScreenId.h"
#include "engine/Sound.h"
#include "frontend/DemoScreen.h"
#include "frontend/TitleScreen.h"
#include "heroes/Player.h"
#include "match/Match.h"
#include "replay/Replay.h"
#include "support/Canvas.h"

namespace {

using Game::TitleScreen;

// The title's waiting time in simulation steps, at 60 steps a second; the cast drops a fraction of
// a step.
const int kIdleSteps = static_cast<int>(TitleScreen::kAttractSeconds * 60.0);

// The title under test, with a recording screen registered in the demo's place, so these tests see
// the jump to the demo without playing one.
class Attract : public FrontendRig {
protected:
    void SetUp() override {
        FrontendRig::SetUp();
        engine->addScreen(Game::kDemoScreen, &demoStand);
    }
    void TearDown() override {
        // Muting is state of Sound, not of a screen, and would outlast a test that ends inside a
        // demo.
        Sound::setMuted(false);
        FrontendRig::TearDown();
    }
    // Hands a pad press straight to the current screen, without going through the event queue.
    // ALLEGRO_EVENT is a union whose members all begin with the type, so both assignments set the
    // same field; the rest stays zero.
    void sendButton() {
        ALLEGRO_EVENT event = {};
        event.type = ALLEGRO_EVENT_JOYSTICK_BUTTON_DOWN;
        event.joystick.type = ALLEGRO_EVENT_JOYSTICK_BUTTON_DOWN;
        engine->screens[engine->currentScreen]->handleEvents(engine, &event);
    }

    RecordingScreen demoStand;
    TitleScreen title;
};

TEST_F(Attract, TitleLeftAloneFadesIntoTheDemo) {
    enter(Game::kTitleScreen, &title);
    // Two steps short of the wait; the three that follow end one step past it, which leaves a step
    // of rounding on either side.
    tick(kIdleSteps - 2);
    EXPECT_FALSE(title.attracting);
    // One step more or less, as the steps' sum rounds.
    tick(3);
    EXPECT_TRUE(title.attracting);
    EXPECT_EQ(engine->currentScreen, Game::kTitleScreen) << "fading out first";
    tick(kFadeSteps + 1);
    EXPECT_EQ(engine->currentScreen, Game::kDemoScreen);
    EXPECT_EQ(demoStand.starts, 1);
}

struct Press {
    const char* what;
    bool button;
    int keycode;
};

TEST_F(Attract, AnyKeyOrPadButtonPressedStartsTheWaitAgain) {
    const Press presses[] = {{"letter key", false, ALLEGRO_KEY_Q}, {"start key", false, ALLEGRO_KEY_1},
                             {"pad button", true, 0}, {"during the fade-in", false, ALLEGRO_KEY_SPACE}};
    for (const Press& press : presses) {
        SCOPED_TRACE(press.what);
        enter(Game::kTitleScreen, &title);
        // The early press comes halfway through the fade-in, the others ten steps before the demo
        // is due.
        const bool early = std::string(press.what) == "during the fade-in";
        const int before = early ? kFadeSteps / 2 : kIdleSteps - 10;
        tick(before);
        if (press.button) sendButton();
        else {
            keyDown(press.keycode);
            // Let go at once, since a start key that stays down holds the demo back by itself.
            keyUp(press.keycode);
        }
        // Counted from entering the title, a late press makes this 2 * kIdleSteps - 12 steps, far
        // past the wait; the title stays because the count began again at the press.
        tick(kIdleSteps - 2);
        EXPECT_FALSE(title.attracting);
        tick(3);
        EXPECT_TRUE(title.attracting);
    }
}

TEST_F(Attract, APlayerHoldingAStartKeyKeepsTheTitle) {
    enter(Game::kTitleScreen, &title);
    tick(kIdleSteps - 60);
    // Held past the moment the demo was due, and let go before a game alone starts.
    keyDown(ALLEGRO_KEY_2);
    // The press came 60 steps before the demo was due, so this ends 30 steps after that moment
    // with the key still down.
    tick(90);
    EXPECT_FALSE(title.attracting);
    EXPECT_FALSE(title.starting);
    keyUp(ALLEGRO_KEY_2);
    // Now kIdleSteps - 60 steps after the press, since 90 of them passed while the key was held.
    tick(kIdleSteps - 150);
    EXPECT_FALSE(title.attracting) << "the wait began at the press";
    // This makes kIdleSteps + 60 steps since the press but kIdleSteps - 30 since the release, so
    // the demo would not be due yet if the wait were counted from the release.
    tick(120);
    EXPECT_TRUE(title.attracting);
}

TEST_F(Attract, AfterADemoTheTitleIsAsAfterStartUp) {
    enter(Game::kTitleScreen, &title);
    tick(kIdleSteps + kFadeSteps + 1);
    ASSERT_EQ(engine->currentScreen, Game::kDemoScreen);
    engine->jumpScreen(Game::kTitleScreen);

    // A title that has never run, started beside the used one as the measure of what start-up
    // leaves behind.
    TitleScreen fresh;
    fresh.start(engine);
    EXPECT_FALSE(title.attracting);
    EXPECT_FALSE(title.starting);
    EXPECT_EQ(title.idleTime, fresh.idleTime);
    EXPECT_EQ(title.titleY, fresh.titleY);
    // The transition points into the title's own fades, so it is compared with that address and
    // not with the pointer in fresh.
    EXPECT_EQ(title.transition, &title.fades.in);
    EXPECT_EQ(title.blinkInterval, fresh.blinkInterval);

    // Both start keys then start a game as usual.
    tick(kFadeSteps);
    keyDown(ALLEGRO_KEY_1);
    keyDown(ALLEGRO_KEY_2);
    tick(kFadeSteps + 2);
    EXPECT_EQ(engine->currentScreen, Game::kInfoScreen);
}

// Demo files made in a folder of the test's own.
class Demo : public Attract {
protected:
    void SetUp() override {
        Attract::SetUp();
        char pattern[] = "/tmp/demo-tests-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
    }
    void TearDown() override {
        const std::string command = "rm -rf '" + dir + "'";
        // The result is looked at but ignored: a folder that cannot be removed fails no test.
        if (std::system(command.c_str()) != 0) {
        }
        Attract::TearDown();
    }
    // A playable recording of the game from `seed`, left at `leftAt`.
    std::string demoFile(const std::string& name, unsigned seed, int leftAt = 1000000) {
        Replay replay;
        replay.seed = seed;
        // The classes have to be those the seed gives under the present rules, or the demo screen
        // would pass the recording over, as it does the swapped one in the first test below.
        Match::heroClassesFor(seed, replay.classes);
        replay.end.step = leftAt;
        replay.end.how = Replay::kLeft;
        return file(name, replay.text());
    }
    std::string file(const std::string& name, const std::string& text) {
        const std::string path = dir + "/" + name;
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before its path is returned. Binary mode keeps the text byte for byte.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    void show(std::vector<std::string> files) {
        // The previous screen is destroyed here, before the engine gets the new one, so the tests
        // that call this again do so once they are back on the title.
        demo.reset(new Game::DemoScreen(std::move(files)));
        enter(Game::kDemoScreen, demo.get());
    }
    // The seed among these whose new game is the one on show, or 0.
    unsigned shownSeed(const std::vector<unsigned>& seeds) const {
        // With the high scores up, or no demo at all, there is no game to compare, hence 0; a seed
        // of 0 could not be told from that. The hash is that of a new game, so ask before the demo
        // has taken a step.
        if (!demo->playing) return 0;
        for (unsigned seed : seeds)
            if (demo->demo->match()->hash() == Match(seed).hash()) return seed;
        return 0;
    }

    std::string dir;
    std::unique_ptr<Game::DemoScreen> demo;
};

TEST_F(Demo, DemosTakeTurnsAndThoseThatCannotBePlayedAreSkipped) {
    // A well-formed recording whose two hero classes are swapped against what seed 33 gives, as if
    // it had been made under other rules.
    Replay otherRules;
    otherRules.seed = 33;
    int classes[2];
    Match::heroClassesFor(33, classes);
    otherRules.classes[0] = classes[1];
    otherRules.classes[1] = classes[0];
    const std::vector<std::string> files = {demoFile("a", 11), file("damaged", "deep-dungeon-loot-replay 1\nseed"),
                                            dir + "/missing", file("other", otherRules.text()), demoFile("b", 22)};
    demo.reset(new Game::DemoScreen(files));
    engine->addScreen(Game::kDemoScreen, demo.get());
    std::vector<unsigned> seeds;
    std::vector<bool> tables;
    // Visit 0 plays a, visit 2 passes over damaged, missing and other to play b, and visit 4 wraps
    // round to a; visits 1 and 3 show the table. Each visit goes back to the title first, because
    // a new turn is taken on entering.
    for (int visit = 0; visit < 5; ++visit) {
        engine->jumpScreen(Game::kDemoScreen);
        seeds.push_back(shownSeed({11, 22, 33}));
        tables.push_back(demo->showingTable);
        engine->jumpScreen(Game::kTitleScreen);
    }
    // A demo and the high scores in turn.
    EXPECT_EQ(seeds, (std::vector<unsigned>{11, 0, 22, 0, 11}));
    EXPECT_EQ(tables, (std::vector<bool>{false, true, false, true, false}));
}

// When it is their turn the high scores stand, read afresh from the file, under the
// blinking invitation, until their time is up or a key is pressed.
TEST_F(Demo, TheHighScoresTakeTheirTurnAndStandAWhile) {
    const std::string scores = file("highscores", "ROB MIA 0 2 50\nKIT JON 1 0 40\n");
    for (const bool key : {false, true}) {
        show({demoFile("a", 11)});
        // The first visit, made by show, played the demo. The path is set before the second, the
        // table's turn, which has to read these two rows from it.
        demo->table.path = scores;
        engine->jumpScreen(Game::kTitleScreen);
        engine->jumpScreen(Game::kDemoScreen);
        ASSERT_TRUE(demo->showingTable);
        EXPECT_FALSE(demo->playing);
        ASSERT_EQ(demo->table.scores.size(), 2u);
        EXPECT_EQ(demo->table.scores[1].player1Name, "KIT");
        if (gameFontPresent()) {
            Assets::setDataFolder(projectRoot());
            // The fade-in has to be over, or it would darken the white that is counted below.
            tick(kFadeSteps);
            Canvas canvas;
            demo->render(engine, 0.0);
            // Both rows' names in white, where the game-over page puts them.
            for (int row : {0, 1}) {
                // Row 0 is searched from y 136 and row 1 from y 220, each in a strip 100 pixels
                // wide and 32 high; over 50 white pixels count as a name.
                const int y = 112 + 84 * row + 24;
                int white = 0;
                for (int yy = y; yy < y + 32; ++yy)
                    for (int x = 380; x < 480; ++x) {
                        const Canvas::Rgba p = canvas.at(x, yy);
                        white += p.r > 200 && p.g > 200 && p.b > 200;
                    }
                EXPECT_GT(white, 50) << "row " << row;
            }
            // The data folder is shared by all tests in the process, so it is not left pointing at
            // the project.
            Assets::setDataFolder(".");
        }
        if (key) {
            keyDown(ALLEGRO_KEY_W);
            tick(kFadeSteps + 1);
            EXPECT_EQ(engine->currentScreen, Game::kTitleScreen) << "a key";
            continue;
        }
        tick(static_cast<int>(Game::DemoScreen::kTableSeconds * 60) - kFadeSteps - 2);
        EXPECT_EQ(engine->currentScreen, Game::kDemoScreen) << "still standing";
        tick(kFadeSteps + 4);
        EXPECT_EQ(engine->currentScreen, Game::kTitleScreen) << "their time is up";
    }
}

TEST_F(Demo, PlaysSilentlyAndAKeyOrButtonFadesBackToTheTitle) {
    for (const bool button : {false, true}) {
        // Listens from before the demo starts, so that a sound made on entering would be caught
        // too.
        SoundLog sounds;
        show({demoFile("a", 11)});
        ASSERT_TRUE(demo->playing);
        EXPECT_TRUE(Sound::isMuted());
        tick(30);
        // Taken just before the press; the same number near the end of the fade shows that the
        // game stopped at the press.
        const int step = demo->demo->match()->steps;
        EXPECT_GT(step, 0);
        if (button) sendButton();
        else keyDown(ALLEGRO_KEY_W);
        EXPECT_FALSE(demo->demo->match()->players[0]->upHeld) << "keys drive no hero";
        // Two steps short of the whole fade, still on the demo; the three after it carry the
        // screen over to the title.
        tick(kFadeSteps - 2);
        EXPECT_EQ(engine->currentScreen, Game::kDemoScreen);
        EXPECT_EQ(demo->demo->match()->steps, step) << "the game stands still while it fades";
        tick(3);
        EXPECT_EQ(engine->currentScreen, Game::kTitleScreen);
        EXPECT_FALSE(Sound::isMuted());
        EXPECT_TRUE(sounds.played().empty());
    }
}

TEST_F(Demo, TheEndOfTheDemoFadesBackToTheTitleAndNothingIsWritten) {
    TemporaryDirectory here;
    // A recording left at step 40: forty steps play it out, and the next one finds the end and
    // begins to leave.
    show({demoFile("a", 11, 40)});
    tick(40);
    EXPECT_FALSE(demo->leaving);
    tick(1);
    EXPECT_TRUE(demo->leaving);
    tick(kFadeSteps + 1);
    EXPECT_EQ(engine->currentScreen, Game::kTitleScreen);

    // A game over by the clock ends the demo too, never on the game-over screen.
    show({demoFile("a", 11)});
    // Nearly out of time, behind the session's back.
    const_cast<Match*>(demo->demo->match())->timeLeft = Match::kStep / 2;
    tick(2);
    EXPECT_TRUE(demo->demo->match()->ended);
    EXPECT_TRUE(demo->leaving);
    tick(kFadeSteps + 1);
    EXPECT_EQ(engine->currentScreen, Game::kTitleScreen);
    // Covers both demos above. Their recordings lie in dir, under an absolute path, and so are no
    // part of this listing.
    EXPECT_EQ(TemporaryDirectory::listing(), "");
}

TEST_F(Demo, WithoutAPlayableDemoTheTitleComesBack) {
    show({dir + "/missing"});
    EXPECT_FALSE(demo->playing);
    Canvas canvas;
    // Drawing has to work with no game behind the screen, as it is still shown while it fades out.
    demo->render(engine, 0.0);
    tick(kFadeSteps + 1);
    EXPECT_EQ(engine->currentScreen, Game::kTitleScreen);
}

TEST_F(Demo, BlinkingDemoAndTheTitlesInvitationAreDrawnOverTheGame) {
    if (!gameFontPresent()) GTEST_SKIP() << "the game's font is not in place yet";
    show({demoFile("a", 11)});
    tick(kFadeSteps);
    // A fade still running would tint the picture and upset the colour thresholds below.
    ASSERT_EQ(demo->transition, nullptr);
    auto yellowIn = [](const Canvas& c, int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const Canvas::Rgba p = c.at(x, y);
                // Yellow means strong red and green with hardly any blue, so white text does not
                // count. The right and lower bounds are exclusive.
                n += p.r > 200 && p.g > 200 && p.b < 60;
            }
        return n;
    };
    auto whiteIn = [](const Canvas& c, int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const Canvas::Rgba p = c.at(x, y);
                n += p.r > 230 && p.g > 230 && p.b > 230;
            }
        return n;
    };
    // Whatever maze passes under them, the words stand on dark panels.
    auto brightIn = [](const Canvas& c, int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const Canvas::Rgba p = c.at(x, y);
                // The strongest channel decides, so a dark pixel of whatever hue passes as panel.
                n += std::max({p.r, p.g, p.b}) > 60;
            }
        return n;
    };
    int shown = 0, hidden = 0;
    // Four pictures, 30 steps or half a second apart; with the words blinking, two must show them
    // and two must not.
    for (int i = 0; i < 4; ++i) {
        Canvas canvas;
        demo->render(engine, 0.0);
        const bool demoDrawn = yellowIn(canvas, 520, 90, 760, 145) > 200;
        // The picture is checked against the flag both ways: drawn when it is set, gone when it is
        // not. The invitation must blink along with it.
        EXPECT_EQ(demoDrawn, demo->demoVisible);
        EXPECT_EQ(whiteIn(canvas, 400, 600, 880, 670) > 200, demo->demoVisible);
        // The strips just outside the letters are looked at while the words are up; in the other
        // half of the blink the maze may show there.
        if (demoDrawn) {
            EXPECT_EQ(brightIn(canvas, 560, 82, 720, 89), 0) << "above DEMO";
            EXPECT_EQ(brightIn(canvas, 440, 598, 840, 605), 0) << "above the invitation";
            EXPECT_EQ(brightIn(canvas, 440, 664, 840, 671), 0) << "below the invitation";
        }
        (demoDrawn ? shown : hidden)++;
        tick(30);
    }
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(hidden, 2);
}

}  // namespace
