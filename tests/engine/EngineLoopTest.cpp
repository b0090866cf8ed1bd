#include <gtest/gtest.h>
#include <signal.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Screen.h"
#include "engine/ScreenId.h"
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
    int quitAfterUpdates = -1;
    // Says whether the picture changed; unset, it always did.
    std::function<bool(bool touched)> changes;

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
        if (updates == quitAfterUpdates) engine->quit = true;
    }
    bool pictureChanged(bool touched, double) const override { return !changes || changes(touched); }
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
        engine->wait = [](double) {};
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

// main registers every screen under its id and leaves the engine where it starts.
TEST_F(EngineLoop, TheProgramOpensOnTheTitle) { EXPECT_EQ(engine->currentScreen, Game::kTitleScreen); }

struct StallCase {
    double stall;
    int updates;
};

// Up to a quarter second is caught up in one pass, then one frame is drawn; the rest
// of a longer stall is dropped.
TEST_F(EngineLoop, CatchesUpAtMostAQuarterSecondThenDrawsOnce) {
    const StallCase cases[] = {{kStep / 2, 0}, {7 * kStep + kStep / 2, 7}, {0.5, 15}, {10.0, 15}, {3600.0, 15}};
    for (const StallCase& c : cases) {
        SCOPED_TRACE(c.stall);
        log.clear();
        readings = 0;
        a.updates = a.renders = 0;
        engine->quit = false;
        clockStallsFor(c.stall);
        engine->loop();
        EXPECT_EQ(a.updates, c.updates);
        EXPECT_EQ(a.renders, 1);
        EXPECT_GE(a.lastRemainder, 0.0);
        EXPECT_LT(a.lastRemainder, kStep);
        ASSERT_GE(log.size(), 2u);
        EXPECT_EQ(log[log.size() - 2], "a:render");
        EXPECT_EQ(log.back(), "a:ends");
    }
}

// The process stopped for 10 s (SIGSTOP, a suspended laptop) in the middle of two
// seconds of play: the game plays those two seconds and a quarter, not twelve.
TEST_F(EngineLoop, AStallOfTenSecondsPausesTheGame) {
    constexpr double kPass = 0.01;
    constexpr double kJump = 10.0;
    double now = 0.0;
    int passes = 0;
    engine->clock = [&now]() { return now; };
    engine->rest = [&](double) { now += ++passes == 100 ? kJump : kPass; };
    a.quitAfterRenders = 200;
    engine->loop();
    EXPECT_NEAR(now, 2.0 + kJump, 2 * kPass);
    EXPECT_NEAR(a.updates, (2.0 + Game::Engine::kMaxCatchUp) / kStep, 2);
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

// A screen whose picture did not change is not drawn again: the loop waits for the
// next update instead, the time until it is due, and draws again when the screen says so,
// after a jump to another screen, and when the window was uncovered or resized.
TEST_F(EngineLoop, DrawsOnlyWhatChangedAndWaitsForTheNextUpdateMeanwhile) {
    double now = 0.0;
    std::vector<double> waits;
    int passes = 0;
    engine->clock = [&now]() { return now; };
    engine->wait = [&](double seconds) {
        waits.push_back(seconds);
        // Woken a hair after the update is due, as a real wait would be.
        now += seconds + 1e-9;
        ++passes;
        // The window is uncovered, then resized, in the middle of the still stretch.
        ALLEGRO_EVENT event = {};
        if (passes == 10) event.type = ALLEGRO_EVENT_DISPLAY_EXPOSE;
        if (passes == 20) event.type = ALLEGRO_EVENT_DISPLAY_RESIZE;
        if (event.type) engine->dispatch(event);
    };
    int changesAt = 0;
    a.changes = [&](bool) { return a.updates == 30 && changesAt++ == 0; };
    a.quitAfterRenders = 100;
    a.jumpOnUpdate = 40;
    a.jumpTo = 1;
    b.changes = [&](bool) { return false; };
    b.quitAfterRenders = 100;
    b.quitAfterUpdates = 20;
    engine->loop();
    // The first frame, the expose, the resize, the screen's own change; then b's first.
    EXPECT_EQ(a.renders, 4);
    EXPECT_EQ(b.renders, 1);
    EXPECT_EQ(a.updates + b.updates, 60);
    // Still, the loop wakes once an update, and exactly when it is due.
    ASSERT_GE(waits.size(), 50u);
    for (double w : waits) EXPECT_NEAR(w, kStep, 1e-6);
}

// An update or an event that reaches the screen may change what a game shows.
TEST_F(EngineLoop, TellsTheScreenWhetherAnUpdateOrAnEventTouchedItSinceTheLastFrame) {
    ALLEGRO_EVENT_SOURCE source;
    al_init_user_event_source(&source);
    al_register_event_source(engine->eventQueue, &source);
    std::vector<bool> asked;
    a.changes = [&](bool touched) {
        asked.push_back(touched);
        return touched;
    };
    a.quitAfterRenders = 3;
    double now = 0.0;
    int passes = 0;
    engine->clock = [&now]() { return now; };
    engine->wait = [&](double) {
        // Still for two passes, then an event, then still again, then an update.
        ++passes;
        if (passes == 2) {
            ALLEGRO_EVENT event = {};
            event.user.type = ALLEGRO_GET_EVENT_TYPE('T', 'E', 'S', 'T');
            al_emit_user_event(&source, &event, nullptr);
        }
        if (passes == 3) now += kStep;
    };
    engine->loop();
    // The first frame is drawn unasked: the window shows nothing of the screen yet.
    const std::vector<bool> expected = {false, false, true, false, true};
    EXPECT_EQ(asked, expected);
    EXPECT_EQ(a.renders, 3);
    al_unregister_event_source(engine->eventQueue, &source);
    al_destroy_user_event_source(&source);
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

// SIGTERM (also Allegro's Ctrl+Alt+End), SIGINT, SIGQUIT (Ctrl+\) and SIGHUP (a closed
// terminal) end the program as the close button does: the pass runs to its end, then
// the screen is told once, and not stopped.
TEST_F(EngineLoop, QuitSignalsEndTheProgramLikeTheCloseButton) {
    for (int quitSignal : {SIGTERM, SIGINT, SIGQUIT, SIGHUP}) {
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
