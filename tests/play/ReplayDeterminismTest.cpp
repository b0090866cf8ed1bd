// Recorded games must play the same again: each game below is played with a random
// key stream and recorded, then replayed in a fresh process of the replay-digest
// program, once step by step and once in the engine's loop under a clock that stalls.
// Positions and health of every hero and monster every 60 steps, and the end, must
// match exactly.
#include <allegro5/allegro.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include "digest/DigestScreen.h"
#include "engine/Engine.h"
#include "engine/ScreenId.h"
#include "engine/Sound.h"
#include "input/KeyLayout.h"
#include "play/GameScreen.h"
#include "replay/Replay.h"
#include "replay/ReplayRecorder.h"
#include "session/LocalSeat.h"
#include "session/LocalSession.h"
#include "support/RecordingScreen.h"

namespace {

// The keys of each layout that drive the heroes, and a few that do nothing in a game.
const std::vector<int> kKeyboardKeys = {
    ALLEGRO_KEY_W,  ALLEGRO_KEY_S,    ALLEGRO_KEY_A,    ALLEGRO_KEY_D,     ALLEGRO_KEY_R, ALLEGRO_KEY_T,
    ALLEGRO_KEY_Y,  ALLEGRO_KEY_UP,   ALLEGRO_KEY_DOWN, ALLEGRO_KEY_LEFT,  ALLEGRO_KEY_RIGHT, ALLEGRO_KEY_I,
    ALLEGRO_KEY_O,  ALLEGRO_KEY_P,    ALLEGRO_KEY_1,    ALLEGRO_KEY_SPACE, ALLEGRO_KEY_Q};
const std::vector<int> kCabinetKeys = {
    ALLEGRO_KEY_Q, ALLEGRO_KEY_W, ALLEGRO_KEY_E, ALLEGRO_KEY_R, ALLEGRO_KEY_A, ALLEGRO_KEY_S,
    ALLEGRO_KEY_D, ALLEGRO_KEY_T, ALLEGRO_KEY_Y, ALLEGRO_KEY_U, ALLEGRO_KEY_I, ALLEGRO_KEY_Z,
    ALLEGRO_KEY_X, ALLEGRO_KEY_C, ALLEGRO_KEY_2, ALLEGRO_KEY_UP, ALLEGRO_KEY_P};

constexpr int kNever = -1;

struct Case {
    unsigned seed;
    bool cabinet;
    // Escape is released before this step (kNever: the game runs to its end).
    int escapeAt;
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << "seed " << c.seed << (c.cabinet ? " cabinet" : " keyboard") << " escape " << c.escapeAt;
}

// Twenty games: both layouts, some left by Escape, the others ending by the clock or
// by a hero's death, as their key streams make them (about a third each today).
const Case kCases[] = {
    {1001, false, kNever}, {1002, true, kNever},  {1003, false, 700},   {1004, true, 900},  {1005, false, kNever},
    {1006, true, kNever},  {1007, false, 1500},   {1008, true, kNever}, {1009, false, kNever}, {1010, true, 40},
    {1011, false, kNever}, {1012, true, kNever},  {1013, false, 1800},  {1014, true, kNever}, {1015, false, kNever},
    {1016, true, 1200},    {1017, false, kNever}, {1018, true, kNever}, {1019, false, kNever}, {1020, true, kNever},
};

ALLEGRO_EVENT key(int type, int keycode) {
    ALLEGRO_EVENT event = {};
    event.type = type;
    event.keyboard.type = type;
    event.keyboard.keycode = keycode;
    return event;
}

// stdout of a command and its exit status.
std::string run(const std::string& command, int& status) {
    std::string out;
    std::FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        status = -1;
        return out;
    }
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    const int s = pclose(pipe);
    status = WIFEXITED(s) ? WEXITSTATUS(s) : -1;
    return out;
}

class RecordedGame : public testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/replay-determinism-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        file = dir + "/game.replay";
    }
    void TearDown() override {
        unlink(file.c_str());
        unlink((dir + "/stderr").c_str());
        rmdir(dir.c_str());
    }

    // Plays and records the case's game through the game screen's own key handling.
    // The key stream has a generator of its own: the game's random sequence is the
    // game's alone, and the replay will not draw from it for keys.
    void record(const Case& c) {
        Game::Engine* engine = new Game::Engine();
        RecordingScreen title, info, gameOver;
        Game::GameScreen game(c.cabinet ? KeyLayout::cabinet() : KeyLayout::keyboard());
        ReplayRecorder recorder({file});
        LocalSeat hero1(0), hero2(1);
        LocalSession session(hero1, hero2, [&c] { return c.seed; });
        session.recorder = &recorder;
        game.session = &session;
        DigestScreen digest(game);
        engine->addScreen(Game::kTitleScreen, &title);
        engine->addScreen(Game::kInfoScreen, &info);
        engine->addScreen(Game::kGameScreen, &digest);
        engine->addScreen(Game::kGameOverScreen, &gameOver);
        engine->currentScreen = Game::kGameScreen;

        const std::vector<int>& keys = c.cabinet ? kCabinetKeys : kKeyboardKeys;
        std::vector<bool> held(keys.size(), false);
        std::mt19937 stream(c.seed);
        digest.start(engine);
        while (!digest.over) {
            if (session.match()->steps == c.escapeAt) {
                ALLEGRO_EVENT down = key(ALLEGRO_EVENT_KEY_DOWN, ALLEGRO_KEY_ESCAPE);
                ALLEGRO_EVENT up = key(ALLEGRO_EVENT_KEY_UP, ALLEGRO_KEY_ESCAPE);
                digest.handleEvents(engine, &down);
                if (!digest.over) digest.handleEvents(engine, &up);
            }
            // Now and then a few keys change between two steps, as in a loaded loop.
            const int changes = stream() % 6 == 0 ? 1 + stream() % 3 : 0;
            for (int i = 0; i < changes && !digest.over; ++i) {
                const std::size_t k = stream() % keys.size();
                held[k] = !held[k];
                ALLEGRO_EVENT event = key(held[k] ? ALLEGRO_EVENT_KEY_DOWN : ALLEGRO_EVENT_KEY_UP, keys[k]);
                digest.handleEvents(engine, &event);
            }
            if (!digest.over) digest.update(engine, Game::Engine::kStep);
        }
        transcript = digest.transcript;
        end = recorder.replay().end;

        Sound::stopAll();
        al_destroy_event_queue(engine->eventQueue);
        delete engine;
    }

    std::string replayed(const char* mode, int& status) const {
        return run(std::string(REPLAY_DIGEST_PROGRAM) + " " + file + " " + mode + " 2>" + dir + "/stderr", status);
    }
    std::string childErrors() const {
        std::string text;
        if (std::FILE* f = std::fopen((dir + "/stderr").c_str(), "r")) {
            char buffer[4096];
            std::size_t n;
            while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
            std::fclose(f);
        }
        return text;
    }

    std::string dir, file, transcript;
    Replay::End end;
};

TEST_P(RecordedGame, PlaysTheSameInAFreshProcessEvenWhenTheLoopStalls) {
    const Case& c = GetParam();
    record(c);
    ASSERT_FALSE(transcript.empty());
    // Escape ends the game unless a hero fell first.
    if (c.escapeAt != kNever && end.how == Replay::kLeft) {
        EXPECT_EQ(end.step, c.escapeAt);
    } else if (c.escapeAt != kNever) {
        EXPECT_LT(end.step, c.escapeAt);
    }
    std::printf("ended: %s\n", Replay::describe(end).c_str());

    int status = 0;
    const std::string stepByStep = replayed("", status);
    EXPECT_EQ(status, 0) << childErrors();
    EXPECT_EQ(childErrors().find("ended differently"), std::string::npos) << childErrors();
    EXPECT_EQ(stepByStep, transcript);

    const std::string stalled = replayed("--stalls", status);
    EXPECT_EQ(status, 0) << childErrors();
    EXPECT_EQ(childErrors().find("ended differently"), std::string::npos) << childErrors();
    EXPECT_EQ(stalled, transcript);
}

// Games recorded and digested by earlier versions of the game, and the shipped demos:
// every step's digest must still come out the same.
class KeptGame : public testing::TestWithParam<const char*> {};

// The transcript without the per-entity detail the kept digests leave out.
std::string digestsOnly(const std::string& transcript) {
    std::string out;
    std::size_t at = 0;
    while (at < transcript.size()) {
        std::size_t end = transcript.find('\n', at);
        if (end == std::string::npos) end = transcript.size();
        const std::string line = transcript.substr(at, end - at);
        out += line.substr(0, line.find(" | ")) + "\n";
        at = end + 1;
    }
    return out;
}

TEST_P(KeptGame, PlaysEveryStepAsWhenItWasRecorded) {
    const std::string replay = GetParam();
    const std::string name = replay.substr(replay.find_last_of('/') + 1);
    std::string expected;
    if (std::FILE* f = std::fopen(("tests/play/fixtures/" + name + ".digest").c_str(), "r")) {
        char buffer[4096];
        std::size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) expected.append(buffer, n);
        std::fclose(f);
    }
    ASSERT_FALSE(expected.empty()) << name;
    int status = 0;
    const std::string transcript = run(std::string(REPLAY_DIGEST_PROGRAM) + " " + replay + " 2>/dev/null", status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(digestsOnly(transcript), expected);
}

INSTANTIATE_TEST_SUITE_P(Recorded, KeptGame,
                         testing::Values("tests/play/fixtures/game1.replay", "tests/play/fixtures/game2.replay",
                                         "tests/play/fixtures/game3.replay", "tests/play/fixtures/game4.replay",
                                         "tests/play/fixtures/game5.replay", "tests/play/fixtures/game6.replay",
                                         "resources/demos/demo1.replay", "resources/demos/demo2.replay",
                                         "resources/demos/demo3.replay"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param;
                             name = name.substr(name.find_last_of('/') + 1);
                             return std::string(name.substr(0, name.find('.')));
                         });

INSTANTIATE_TEST_SUITE_P(Games, RecordedGame, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.cabinet ? "Cabinet" : "Keyboard") +
                                    std::to_string(info.param.seed);
                         });

}  // namespace
