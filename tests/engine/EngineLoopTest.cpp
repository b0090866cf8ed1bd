#include <gtest/gtest.h>
#include <signal.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Screen.h"
#include "system/QuitSignal.h"

namespace {

constexpr double kStep = Game::Engine::kStep;

// Logs what the engine asks of it; can quit or jump screens on cue.
class RecordingScreen : public Game::Screen {
public:
    std::vector<std::string>* log = nullptr;
    std::string name;
    int updates = 0;
    int renders = 0;
    double lastRemainder = -1.0;
    int quitAfterRenders = 1;
    int jumpOnUpdate = -1;
    int jumpTo = 0;
    bool quitOnEvent = false;

    void start(Game::Engine*) override { log->push_back(name + ":start"); }
    void stop(Game::Engine*) override { log->push_back(name + ":stop"); }
    void handleEvents(Game::Engine* engine, ALLEGRO_EVENT* event) override {
        log->push_back(name + ":event" + std::to_string(event->user.data1));
        if (quitOnEvent) engine->quit = true;
    }
    void update(Game::Engine* engine, double dt) override {
        EXPECT_EQ(dt, kStep);
        ++updates;
        log->push_back(name + ":update");
        if (updates == jumpOnUpdate) engine->jumpScreen(jumpTo);
    }
    void render(Game::Engine* engine, double remainder) override {
        ++renders;
        lastRemainder = remainder;
        log->push_back(name + ":render");
        if (renders >= quitAfterRenders) engine->quit = true;
    }
    void releaseHeld(Game::Engine*) override { log->push_back(name + ":release"); }
    void programEnds(Game::Engine*) override { log->push_back(name + ":ends"); }
};

class EngineLoop : public testing::Test {
protected:
    void SetUp() override {
        engine = new Game::Engine();
        engine->rest = [](double) {};
        for (RecordingScreen* s : {&a, &b}) s->log = &log;
        a.name = "a";
        b.name = "b";
        engine->addScreen(0, &a);
        engine->addScreen(1, &b);
    }
    void TearDown() override {
        al_destroy_event_queue(engine->eventQueue);
        delete engine;
    }
    // The first reading is the loop's start; every later one returns `later`.
    void clockStallsFor(double later) {
        engine->clock = [this, later]() { return readings++ == 0 ? 0.0 : later; };
    }
    int count(const std::string& entry) const {
        int n = 0;
        for (const std::string& e : log) n += e == entry;
        return n;
    }

    Game::Engine* engine = nullptr;
    RecordingScreen a, b;
    std::vector<std::string> log;
    int readings = 0;
};

TEST_F(EngineLoop, StartsOnScreenZeroWithNothingToHandOver) {
    EXPECT_EQ(engine->currentScreen, 0);
    EXPECT_FALSE(engine->quit);
    EXPECT_EQ(engine->finalScore, 0);
    EXPECT_NE(engine->eventQueue, nullptr);
}

TEST_F(EngineLoop, CatchesUpAfterAStallThenDrawsOnce) {
    clockStallsFor(0.5);
    engine->loop();
    EXPECT_GE(a.updates, 29);
    EXPECT_LE(a.updates, 31);
    EXPECT_EQ(a.renders, 1);
    EXPECT_GE(a.lastRemainder, 0.0);
    EXPECT_LT(a.lastRemainder, kStep);
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[log.size() - 2], "a:render");
    EXPECT_EQ(log.back(), "a:ends");
}

TEST_F(EngineLoop, DrawsWithoutUpdatingWhenLessThanAStepHasPassed) {
    clockStallsFor(0.005);
    engine->loop();
    EXPECT_EQ(a.updates, 0);
    EXPECT_EQ(a.renders, 1);
    EXPECT_DOUBLE_EQ(a.lastRemainder, 0.005);
}

TEST_F(EngineLoop, EveryPassDrawsOneFrame) {
    double now = 0.0;
    engine->clock = [&now]() { return now; };
    engine->rest = [&now](double seconds) { now += seconds; };
    a.quitAfterRenders = 10;
    engine->loop();
    EXPECT_EQ(a.renders, 10);
    // 10 passes of 0.01 s simulate 0.09 s: five whole steps.
    EXPECT_EQ(a.updates, 5);
}

TEST_F(EngineLoop, QuitEndsTheLoopAfterTheCurrentPass) {
    ALLEGRO_EVENT_SOURCE source;
    al_init_user_event_source(&source);
    al_register_event_source(engine->eventQueue, &source);
    for (int i = 1; i <= 2; ++i) {
        ALLEGRO_EVENT event = {};
        event.user.type = ALLEGRO_GET_EVENT_TYPE('T', 'E', 'S', 'T');
        event.user.data1 = i;
        al_emit_user_event(&source, &event, nullptr);
    }
    a.quitOnEvent = true;
    a.quitAfterRenders = 100;
    clockStallsFor(2 * kStep + kStep / 2);
    engine->loop();
    const std::vector<std::string> expected = {"a:event1", "a:event2", "a:update", "a:update", "a:render", "a:ends"};
    EXPECT_EQ(log, expected);
    al_unregister_event_source(engine->eventQueue, &source);
    al_destroy_user_event_source(&source);
}

TEST_F(EngineLoop, JumpFromUpdateSendsTheRestOfTheCatchUpToTheNewScreen) {
    a.jumpOnUpdate = 3;
    a.jumpTo = 1;
    b.quitAfterRenders = 1;
    clockStallsFor(10 * kStep + kStep / 2);
    engine->loop();
    EXPECT_EQ(a.updates, 3);
    EXPECT_EQ(b.updates, 7);
    EXPECT_EQ(a.renders, 0);
    EXPECT_EQ(b.renders, 1);
    EXPECT_EQ(count("a:stop"), 1);
    EXPECT_EQ(count("b:start"), 1);
    EXPECT_EQ(engine->currentScreen, 1);
}

TEST_F(EngineLoop, JumpToTheCurrentScreenRestartsIt) {
    engine->jumpScreen(0);
    const std::vector<std::string> expected = {"a:stop", "a:start"};
    EXPECT_EQ(log, expected);
}

// SIGTERM (also Allegro's Ctrl+Alt+End), SIGINT and SIGHUP (a closed terminal) end the
// program as the close button does: the pass runs to its end, then the screen is told
// once, and not stopped.
TEST_F(EngineLoop, QuitSignalsEndTheProgramLikeTheCloseButton) {
    for (int quitSignal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(quitSignal);
        log.clear();
        readings = 0;
        engine->quit = false;
        a.quitAfterRenders = 100;
        a.renders = 0;
        clockStallsFor(2 * kStep + kStep / 2);
        Game::QuitSignal::install();
        raise(quitSignal);
        engine->loop();
        signal(quitSignal, SIG_DFL);
        const std::vector<std::string> expected = {"a:update", "a:update", "a:render", "a:ends"};
        EXPECT_EQ(log, expected);
    }
}

TEST_F(EngineLoop, TheCloseButtonQuitsAndFocusLossReleasesBeforeTheScreenSeesIt) {
    ALLEGRO_EVENT event = {};
    event.type = ALLEGRO_EVENT_DISPLAY_SWITCH_OUT;
    engine->dispatch(event);
    EXPECT_FALSE(engine->quit);
    event.type = ALLEGRO_EVENT_DISPLAY_CLOSE;
    engine->dispatch(event);
    EXPECT_TRUE(engine->quit);
    const std::vector<std::string> expected = {"a:release", "a:event0"};
    EXPECT_EQ(log, expected);
}

}  // namespace
