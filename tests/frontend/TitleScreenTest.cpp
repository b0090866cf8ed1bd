#include <gtest/gtest.h>

#include <set>
#include <tuple>
#include <vector>

#include "FrontendRig.h"
#include "engine/ScreenId.h"
#include "frontend/InfoScreen.h"
#include "frontend/TitleScreen.h"
#include "support/Canvas.h"

namespace {

// Sounds are counted by file path, so these must stay the same as the paths the title plays.
const char* const kLanding = "resources/sound/title_stop.wav";
const char* const kStart = "resources/sound/start.wav";

class Title : public FrontendRig {
protected:
    void SetUp() override {
        FrontendRig::SetUp();
        enter(Game::kTitleScreen, &title);
    }
    // The fade-in takes exactly kFadeSteps steps, after which the transition is null and keys
    // count. A failed ASSERT here returns from this helper only; the test that called it goes on.
    void pastFadeIn() {
        tick(kFadeSteps);
        ASSERT_EQ(title.transition, nullptr);
    }

    Game::TitleScreen title;
    SoundLog sounds;
};

TEST_F(Title, StartKeysHeldDuringTheFadeInAreIgnored) {
    keyDown(ALLEGRO_KEY_1);
    keyDown(ALLEGRO_KEY_2);
    pastFadeIn();
    // 200 steps are more than the two seconds that start a game with one key, so a key remembered
    // from the fade-in would show itself here. The keys are still down, yet only a new press would
    // count.
    tick(200);
    EXPECT_FALSE(title.player1Held);
    EXPECT_FALSE(title.player2Held);
    EXPECT_FALSE(title.starting);
    EXPECT_EQ(sounds.count(kStart), 0);
    EXPECT_EQ(engine->currentScreen, Game::kTitleScreen);
}

struct KeyCase {
    const char* what;
    std::vector<std::pair<bool, int>> keys;  // (down, keycode)
    bool starts;
};

TEST_F(Title, StartsOnlyWhenBothStartKeysAreHeldTogether) {
    const KeyCase cases[] = {
        {"1 alone", {{true, ALLEGRO_KEY_1}}, false},
        {"2 alone", {{true, ALLEGRO_KEY_2}}, false},
        {"1 released before 2", {{true, ALLEGRO_KEY_1}, {false, ALLEGRO_KEY_1}, {true, ALLEGRO_KEY_2}}, false},
        {"2 released before 1", {{true, ALLEGRO_KEY_2}, {false, ALLEGRO_KEY_2}, {true, ALLEGRO_KEY_1}}, false},
        {"other keys", {{true, ALLEGRO_KEY_3}, {true, ALLEGRO_KEY_ENTER}, {true, ALLEGRO_KEY_PAD_1}}, false},
        {"1 then 2", {{true, ALLEGRO_KEY_1}, {true, ALLEGRO_KEY_2}}, true},
        {"2 then 1", {{true, ALLEGRO_KEY_2}, {true, ALLEGRO_KEY_1}}, true},
        {"pressed again", {{true, ALLEGRO_KEY_1}, {false, ALLEGRO_KEY_1}, {true, ALLEGRO_KEY_2}, {true, ALLEGRO_KEY_1}},
         true},
    };
    for (const KeyCase& c : cases) {
        // The cases share one title and leave their keys down, so it is started afresh each time.
        // Otherwise the 1 of the first case and the 2 of the second would make a pair.
        title.start(engine);
        sounds.clear();
        pastFadeIn();
        for (const auto& key : c.keys) key.first ? keyDown(key.second) : keyUp(key.second);
        // One step is enough for a pair to start the game and far too short for a single key's
        // two-second hold.
        tick();
        EXPECT_EQ(title.starting, c.starts) << c.what;
        EXPECT_EQ(sounds.count(kStart), c.starts ? 1 : 0) << c.what;
        if (c.starts) {
            // Starting swaps in the fade-out, shows the text at once and speeds its blink from 0.5
            // to 0.05 seconds.
            EXPECT_EQ(title.transition, &title.fades.out) << c.what;
            EXPECT_TRUE(title.textVisible) << c.what;
            EXPECT_EQ(title.blinkInterval, 0.05) << c.what;
        }
    }
}

// One start key held alone for two seconds starts a game with the computer as the
// other hero; both together still start the two players' game at once; a hold let go
// early, or joined late by the other key, starts no game with the computer.
TEST_F(Title, OneStartKeyHeldAloneStartsAGameWithTheComputer) {
    constexpr int kSecond = 60;
    const int both = Game::TitleScreen::kBothPlayers;
    // A single key needs 120 steps without a break. The case held again has 80 steps, a release,
    // one step and then 100 more: 180 in all but never 120 together, so the hold must count from
    // zero after a release. The 121 and 118 steps of the other cases lie just either side of the
    // limit. `players` is compared only where a game starts.
    const struct {
        const char* what;
        // (steps to wait first, down, keycode)
        std::vector<std::tuple<int, bool, int>> keys;
        int wait;
        bool starts;
        int players;
    } cases[] = {
        {"1 held two seconds", {{0, true, ALLEGRO_KEY_1}}, 2 * kSecond + 1, true, 0},
        {"2 held two seconds", {{0, true, ALLEGRO_KEY_2}}, 2 * kSecond + 1, true, 1},
        {"1 and 2 together", {{0, true, ALLEGRO_KEY_1}, {0, true, ALLEGRO_KEY_2}}, 1, true, both},
        {"2 joins 1 before two seconds", {{0, true, ALLEGRO_KEY_1}, {kSecond, true, ALLEGRO_KEY_2}}, 1, true, both},
        {"1 let go early", {{0, true, ALLEGRO_KEY_1}, {kSecond, false, ALLEGRO_KEY_1}}, 3 * kSecond, false, both},
        {"1 let go early and held again", {{0, true, ALLEGRO_KEY_1}, {kSecond + 20, false, ALLEGRO_KEY_1},
                                            {1, true, ALLEGRO_KEY_1}}, 2 * kSecond - 20, false, both},
        {"1 held a moment short", {{0, true, ALLEGRO_KEY_1}}, 2 * kSecond - 2, false, both},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        title.start(engine);
        std::vector<int> chosen;
        // A list rather than a single number, so that a second call for the same start would be
        // noticed.
        title.choosePlayers = [&chosen](int players) { chosen.push_back(players); };
        sounds.clear();
        pastFadeIn();
        for (const auto& key : c.keys) {
            tick(std::get<0>(key));
            std::get<1>(key) ? keyDown(std::get<2>(key)) : keyUp(std::get<2>(key));
        }
        tick(c.wait);
        EXPECT_EQ(title.starting, c.starts);
        EXPECT_EQ(sounds.count(kStart), c.starts ? 1 : 0);
        if (c.starts) {
            ASSERT_EQ(chosen.size(), 1u);
            EXPECT_EQ(chosen[0], c.players);
        } else {
            EXPECT_TRUE(chosen.empty());
        }
        keyUp(ALLEGRO_KEY_1);
        keyUp(ALLEGRO_KEY_2);
    }
}

// When the computer plays every game (the settings or the command line), the one
// player's start key starts at once; the other's starts nothing.
TEST_F(Title, WithTheComputerAsEveryGamesPartnerThePlayersKeyStartsAtOnce) {
    title.onlyPlayer = 0;
    std::vector<int> chosen;
    title.choosePlayers = [&chosen](int players) { chosen.push_back(players); };
    pastFadeIn();
    keyDown(ALLEGRO_KEY_2);
    // Three seconds also rule out that the other player's key starts a game by being held.
    tick(3 * 60);
    EXPECT_FALSE(title.starting);
    keyUp(ALLEGRO_KEY_2);
    keyDown(ALLEGRO_KEY_1);
    tick();
    EXPECT_TRUE(title.starting);
    ASSERT_EQ(chosen.size(), 1u);
    EXPECT_EQ(chosen[0], 0);
}

// The title tells a player alone how to start, and the hold fills a bar as it goes.
TEST_F(Title, TheHoldAloneIsToldAndFillsABar) {
    if (!gameFontPresent()) GTEST_SKIP() << "the game's font is missing";
    pastFadeIn();
    tick(60);
    // Counts the pixels of the bar's colour on row 672 between two columns. A new canvas for each
    // call keeps an earlier, shorter bar out of the count.
    const auto barFilled = [this](int from, int to) {
        Canvas canvas;
        title.render(engine, 0.0);
        int lit = 0;
        for (int x = from; x < to; ++x) {
            const Canvas::Rgba p = canvas.at(x, 672);
            lit += p.r > 200 && p.g > 100 && p.b < 80;
        }
        return lit;
    };
    {
        Canvas canvas;
        title.render(engine, 0.0);
        int hint = 0;
        for (int y = 664; y < 680; ++y)
            for (int x = 200; x < 1080; ++x) hint += !canvas.isBlack(x, y);
        EXPECT_GT(hint, 200) << "the line for a player alone";
    }
    keyDown(ALLEGRO_KEY_2);
    tick(30);
    // 30 steps are a quarter of the two-second hold. Over the 400 columns looked at that would be
    // 100 pixels, and 200 after 60 steps, ending at column 640. The bounds of 60 are looser than
    // that, and columns from 700 on must still be empty.
    const int quarter = barFilled(440, 840);
    tick(30);
    const int half = barFilled(440, 840);
    EXPECT_GT(quarter, 60);
    EXPECT_GT(half, quarter + 60) << "the bar fills as the key stays down";
    EXPECT_EQ(barFilled(700, 840), 0) << "not yet beyond its half";
}

// A start key let go while another window has the keyboard sends its release there.
TEST_F(Title, LosingFocusLetsGoOfHeldStartKeys) {
    pastFadeIn();
    keyDown(ALLEGRO_KEY_1);
    // No release of key 1 follows. If the title still took it as held, the 2 pressed next would
    // complete the pair.
    focusLost();
    keyDown(ALLEGRO_KEY_2);
    tick();
    EXPECT_FALSE(title.starting);
    // Key 2 has stayed down since focus was lost, so pressing 1 again is all the pair needs.
    keyDown(ALLEGRO_KEY_1);
    tick();
    EXPECT_TRUE(title.starting) << "held again once back";
}

TEST_F(Title, StartingFadesOutThenGoesToTheInstructionsEvenIfKeysAreReleased) {
    pastFadeIn();
    keyDown(ALLEGRO_KEY_1);
    keyDown(ALLEGRO_KEY_2);
    tick();
    // Once the game is starting, neither letting go of the start keys nor an Escape, which would
    // otherwise quit, may change its course.
    keyUp(ALLEGRO_KEY_1);
    keyUp(ALLEGRO_KEY_2);
    keyUp(ALLEGRO_KEY_ESCAPE);
    // One step has already gone to the start, so this stops just short of the fade's end and the
    // four steps below cross it.
    tick(kFadeSteps - 3);
    EXPECT_EQ(engine->currentScreen, Game::kTitleScreen) << "still fading";
    EXPECT_TRUE(title.starting);
    EXPECT_FALSE(engine->quit);
    tick(4);
    EXPECT_EQ(engine->currentScreen, Game::kInfoScreen);
    EXPECT_EQ(stand[Game::kInfoScreen].starts, 1);
    EXPECT_EQ(sounds.count(kStart), 1);
}

TEST_F(Title, TitleSlidesInAndItsLandingSoundPlaysOncePerVisit) {
    EXPECT_EQ(title.titleY, -720.0);
    // 720 pixels a second: still sliding when the fade-in ends; start at once and
    // it lands during the fade-out.
    pastFadeIn();
    // 720 pixels a second are 12 a step.
    EXPECT_NEAR(title.titleY, -720.0 + kFadeSteps * 12.0, 1e-6);
    EXPECT_FALSE(title.titleLanded);
    keyDown(ALLEGRO_KEY_1);
    keyDown(ALLEGRO_KEY_2);
    tick(10);
    EXPECT_TRUE(title.titleLanded);
    // From -720 to 16 are 736 pixels, which take 62 steps. The last would overshoot to 24, so the
    // title has to be stopped at 16 exactly.
    EXPECT_EQ(title.titleY, 16.0);
    EXPECT_EQ(sounds.count(kLanding), 1);
    tick(kFadeSteps);
    EXPECT_EQ(engine->currentScreen, Game::kInfoScreen);
    EXPECT_EQ(sounds.count(kLanding), 1);

    engine->jumpScreen(Game::kTitleScreen);
    EXPECT_FALSE(title.titleLanded);
    tick(200);
    EXPECT_EQ(title.titleY, 16.0);
    // The log is not cleared between the visits: one landing from the first and one from this.
    EXPECT_EQ(sounds.count(kLanding), 2);
}

// Landed, the title does not stand still: it rises by one art pixel and another and
// settles again, a step each half second, and never lands a second time.
TEST_F(Title, OnceLandedTheTitleRisesAndSettlesByWholeArtPixels) {
    while (!title.titleLanded) tick();
    std::set<double> heights;
    int changes = 0;
    double last = title.titleY;
    // Four seconds, and a step for the sums of sixtieths to reach the last.
    for (int i = 0; i < 4 * 60 + 1; ++i) {
        tick();
        heights.insert(title.titleY);
        changes += title.titleY != last;
        last = title.titleY;
    }
    // The heights are whole numbers and compare exactly as doubles. A smooth movement would add
    // values between them, such as 17, to the set.
    EXPECT_EQ(heights, (std::set<double>{16.0, 18.0, 20.0}));
    EXPECT_EQ(changes, 8) << "a step each half second";
    EXPECT_EQ(sounds.count(kLanding), 1);
}

// The text turns at steps 30 and 60. The checks at 29, 32, 59 and 62 leave a step or two for the
// rounding of summed sixtieths. The blink runs from the start of the visit, during the fade-in
// too.
TEST_F(Title, PromptBlinksEveryHalfSecond) {
    EXPECT_FALSE(title.textVisible);
    tick(29);
    EXPECT_FALSE(title.textVisible);
    tick(3);
    EXPECT_TRUE(title.textVisible);
    tick(27);
    EXPECT_TRUE(title.textVisible);
    tick(3);
    EXPECT_FALSE(title.textVisible);
}

TEST_F(Title, EscapeReleasedAfterTheFadeEndsTheProgram) {
    // This release comes too early and is forgotten; it does not quit once the fade is over.
    keyUp(ALLEGRO_KEY_ESCAPE);
    EXPECT_FALSE(engine->quit) << "during the fade-in";
    pastFadeIn();
    keyDown(ALLEGRO_KEY_ESCAPE);
    EXPECT_FALSE(engine->quit) << "pressed only";
    keyUp(ALLEGRO_KEY_ESCAPE);
    EXPECT_TRUE(engine->quit);
    EXPECT_EQ(engine->currentScreen, Game::kTitleScreen);
}

TEST_F(Title, OOpensTheOptionsOnceTheFadeInIsOver) {
    RecordingScreen options;
    engine->addScreen(Game::kOptionsScreen, &options);
    keyDown(ALLEGRO_KEY_O);
    EXPECT_EQ(engine->currentScreen, Game::kTitleScreen) << "during the fade-in";
    pastFadeIn();
    // O acts when pressed, unlike Escape, which waits for the release.
    keyDown(ALLEGRO_KEY_O);
    EXPECT_EQ(engine->currentScreen, Game::kOptionsScreen);
    // Leaves `options` before it goes out of scope at the end of the test.
    engine->jumpScreen(Game::kTitleScreen);
}

TEST_F(Title, EveryVisitStartsAfresh) {
    pastFadeIn();
    keyDown(ALLEGRO_KEY_1);
    keyDown(ALLEGRO_KEY_2);
    // Long enough for the fade-out to finish, so the title is left with its start flag, held keys
    // and fast blink set before it is entered again.
    tick(3 * kFadeSteps);
    ASSERT_EQ(engine->currentScreen, Game::kInfoScreen);
    engine->jumpScreen(Game::kTitleScreen);
    EXPECT_FALSE(title.starting);
    EXPECT_FALSE(title.player1Held);
    EXPECT_FALSE(title.player2Held);
    EXPECT_EQ(title.transition, &title.fades.in);
    // The fade object belongs to the title and is used again on each visit, so pointing to it is
    // not enough: it must also be wound back to its start.
    EXPECT_EQ(Transition::veilOf(title.transition, 0.0), Transition::kOpaqueVeil) << "the fade-in from its start";
    EXPECT_EQ(title.titleY, -720.0);
    EXPECT_EQ(title.blinkInterval, 0.5);
}

class Info : public FrontendRig {
protected:
    void SetUp() override {
        FrontendRig::SetUp();
        enter(Game::kInfoScreen, &info);
    }
    void pastFadeIn() {
        tick(kFadeSteps);
        ASSERT_EQ(info.transition, nullptr);
    }

    Game::InfoScreen info;
};

TEST_F(Info, KeysDuringTheFadeInAreIgnored) {
    // This screen listens for releases, so these are the events that would make it leave if the
    // fade-in did not shut them out.
    keyUp(ALLEGRO_KEY_SPACE);
    keyUp(ALLEGRO_KEY_ESCAPE);
    EXPECT_FALSE(info.leaving);
    EXPECT_EQ(engine->currentScreen, Game::kInfoScreen);
    pastFadeIn();
    tick(200);
    EXPECT_EQ(engine->currentScreen, Game::kInfoScreen);
}

TEST_F(Info, KeyPressedDoesNothing) {
    pastFadeIn();
    // Escape is among them: here, too, only its release counts.
    for (int key : {ALLEGRO_KEY_SPACE, ALLEGRO_KEY_1, ALLEGRO_KEY_ESCAPE}) keyDown(key);
    tick(200);
    EXPECT_FALSE(info.leaving);
    EXPECT_EQ(engine->currentScreen, Game::kInfoScreen);
}

TEST_F(Info, AnyKeyReleasedFadesOutIntoANewGame) {
    pastFadeIn();
    // A start key held over from the title counts when it comes up.
    keyUp(ALLEGRO_KEY_2);
    EXPECT_TRUE(info.leaving);
    EXPECT_EQ(info.transition, &info.fades.out);
    // The fade-out is already running, so Escape no longer turns back to the title.
    keyUp(ALLEGRO_KEY_ESCAPE);
    tick(kFadeSteps - 2);
    EXPECT_EQ(engine->currentScreen, Game::kInfoScreen) << "still fading";
    // Together with the steps above this makes one more than the fade's length, enough to cross
    // its end.
    tick(3);
    EXPECT_EQ(engine->currentScreen, Game::kGameScreen);
    EXPECT_EQ(stand[Game::kGameScreen].starts, 1);
}

TEST_F(Info, EscapeReleasedGoesBackToTheTitleAtOnce) {
    pastFadeIn();
    keyUp(ALLEGRO_KEY_ESCAPE);
    // No tick comes between the release and this check: going back has no fade-out, unlike going
    // on to the game.
    EXPECT_EQ(engine->currentScreen, Game::kTitleScreen);
    EXPECT_EQ(stand[Game::kTitleScreen].starts, 1);
    EXPECT_FALSE(engine->quit);
}

// ---- drawing ----

class TitleDrawing : public Title {
protected:
    // Successive renders go to the same canvas, so a check that something is gone also needs
    // render to leave nothing of the picture before.
    void render() { title.render(engine, 0.0); }
    Canvas canvas;
};

TEST_F(TitleDrawing, DrawsNothingButBlackWithoutPicturesOrFont) {
    // Nothing is loaded from a missing file and nothing null reaches a draw call.
    TemporaryDirectory nowhere;
    pastFadeIn();
    while (!title.textVisible) tick();
    render();
    Game::InfoScreen info;
    info.start(engine);
    info.render(engine, 0.0);
    // Every seventh pixel both ways is looked at, a grid over the whole screen.
    for (int y = 0; y < 720; y += 7)
        for (int x = 0; x < 1280; x += 7) ASSERT_TRUE(canvas.isBlack(x, y)) << x << "," << y;
}

TEST_F(TitleDrawing, TitleAndCreditsAtTheirPlacesUnderTheFade) {
    title.titleImage = Canvas::solid(1280, 100, al_map_rgb(0, 0, 200));
    title.creditsImage = Canvas::solid(1280, 46, al_map_rgb(200, 0, 0));
    render();
    EXPECT_TRUE(canvas.isBlack(640, 700)) << "the fade-in starts opaque";
    // The title lands at step 62 and then moves every half second. By step 200 it has made four
    // moves, 18, 20, 18 and 16, and is back at its landing height. Another number of steps here
    // could shift the rows expected below.
    tick(200);
    render();
    EXPECT_TRUE(canvas.isBlack(10, 15));
    // The picture is 100 rows high and starts at 16, so it covers rows 16 to 115. The credits' 46
    // rows end at the bottom edge and so begin at 720 - 46 = 674.
    EXPECT_EQ(canvas.at(10, 16).b, 200);
    EXPECT_EQ(canvas.at(1279, 115).b, 200);
    EXPECT_TRUE(canvas.isBlack(10, 116));
    EXPECT_TRUE(canvas.isBlack(10, 673));
    EXPECT_EQ(canvas.at(10, 674).r, 200);
    EXPECT_EQ(canvas.at(10, 719).r, 200);
}

// Some pixel of the colour in the band of rows [top, bottom).
bool bandHas(const Canvas& canvas, int top, int bottom, bool (*match)(const Canvas::Rgba&)) {
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < 1280; ++x)
            if (match(canvas.at(x, y))) return true;
    return false;
}

// Blue tells the two colours apart, above 200 for white and below 60 for yellow, so no pixel
// counts as both.
bool isWhite(const Canvas::Rgba& c) { return c.r > 200 && c.g > 200 && c.b > 200; }
bool isYellow(const Canvas::Rgba& c) { return c.r > 200 && c.g > 200 && c.b < 60; }

TEST_F(TitleDrawing, PromptInWhiteThenGetReadyInYellow) {
    if (!gameFontPresent()) GTEST_SKIP() << "the game's font is not in place yet";
    // Black pictures, so only the text shows.
    title.titleImage = Canvas::solid(1, 1, al_map_rgb(0, 0, 0));
    title.creditsImage = Canvas::solid(1, 1, al_map_rgb(0, 0, 0));
    pastFadeIn();
    while (!title.textVisible) tick();
    render();
    // The prompt has two lines, one in each of these bands.
    EXPECT_TRUE(bandHas(canvas, 606, 638, isWhite));
    EXPECT_TRUE(bandHas(canvas, 646, 662, isWhite));
    EXPECT_FALSE(bandHas(canvas, 600, 720, isYellow));

    while (title.textVisible) tick();
    render();
    EXPECT_FALSE(bandHas(canvas, 600, 720, isWhite)) << "blinked off";

    keyDown(ALLEGRO_KEY_1);
    keyDown(ALLEGRO_KEY_2);
    // This step notices the two keys and starts the game, which changes the text to the yellow
    // line.
    tick();
    // Drawn without the fade-out's veil to see the text's own colour.
    title.transition = nullptr;
    render();
    EXPECT_TRUE(bandHas(canvas, 620, 652, isYellow));
    EXPECT_FALSE(bandHas(canvas, 600, 720, isWhite));
}

TEST_F(Info, DrawsInstructionsFullScreenUnderTheFade) {
    Canvas canvas;
    info.instructionsImage = Canvas::solid(1280, 720, al_map_rgb(0, 150, 0));
    info.render(engine, 0.0);
    EXPECT_TRUE(canvas.isBlack(640, 360)) << "the fade-in starts opaque";
    pastFadeIn();
    info.render(engine, 0.0);
    // Two opposite corners show that the picture reaches the whole screen.
    EXPECT_EQ(canvas.at(0, 0).g, 150);
    EXPECT_EQ(canvas.at(1279, 719).g, 150);
}

}  // namespace
