// The attract-mode demos shipped in resources/demos/ must still be the games they
// recorded: a change to the rules or to what draws from the random sequence makes
// them play differently, and then they must be recorded again (tools/demos/make.sh).
#include <gtest/gtest.h>

#include <string>

#include "engine/Engine.h"
#include "engine/ScreenId.h"
#include "engine/Sound.h"
#include "heroes/Player.h"
#include "input/KeyLayout.h"
#include "match/Match.h"
#include "play/GameScreen.h"
#include "replay/Replay.h"
#include "session/ReplaySession.h"
#include "support/RecordingScreen.h"

namespace {

// A demo worth watching lasts a good while and shows gold being taken.
constexpr int kLongEnough = 60 * 60;

class DemoFile : public testing::TestWithParam<const char*> {};

TEST_P(DemoFile, PlaysToItsRecordedEnd) {
    const std::string path = std::string("resources/demos/") + GetParam();
    Replay replay;
    std::string why;
    ASSERT_TRUE(Replay::load(path, replay, why)) << why;
    int classes[2];
    Match::heroClassesFor(replay.seed, classes);
    EXPECT_EQ(classes[0], replay.classes[0]);
    EXPECT_EQ(classes[1], replay.classes[1]);
    EXPECT_GE(replay.end.step, kLongEnough);
    EXPECT_GT(replay.end.gold[0] + replay.end.gold[1], 0);

    Game::Engine* engine = new Game::Engine();
    RecordingScreen title, gameOver;
    Game::GameScreen game(KeyLayout::keyboard());
    engine->addScreen(Game::kTitleScreen, &title);
    engine->addScreen(Game::kGameScreen, &game);
    engine->addScreen(Game::kGameOverScreen, &gameOver);
    engine->currentScreen = Game::kGameScreen;
    ReplaySession session(replay);
    game.session = &session;
    Sound::setMuted(true);
    game.start(engine);
    testing::internal::CaptureStderr();
    while (engine->currentScreen == Game::kGameScreen) game.update(engine, Game::Engine::kStep);
    const std::string errors = testing::internal::GetCapturedStderr();
    Sound::setMuted(false);
    EXPECT_EQ(errors.find("ended differently"), std::string::npos) << errors;
    EXPECT_TRUE(session.faithful());

    al_destroy_event_queue(engine->eventQueue);
    delete engine;
}

INSTANTIATE_TEST_SUITE_P(Shipped, DemoFile, testing::Values("demo1.replay", "demo2.replay", "demo3.replay"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             return std::string("Demo") + std::to_string(info.index + 1);
                         });

}  // namespace
