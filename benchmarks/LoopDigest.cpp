#include "LoopDigest.h"

#include <allegro5/allegro.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/ScreenId.h"
#include "engine/Sound.h"
#include "frontend/DemoScreen.h"
#include "frontend/GameOverScreen.h"
#include "frontend/InfoScreen.h"
#include "frontend/TitleScreen.h"
#include "input/InitialsLayout.h"
#include "session/GameResult.h"

// Frames drawn: every screen's drawing starts by clearing the picture (linked with --wrap).
namespace {
long clears = 0;
}
extern "C" void __real_al_clear_to_color(ALLEGRO_COLOR color);
// With the linker's --wrap option, calls to al_clear_to_color land here, and the __real_ name
// reaches the library's own function. Without that option the __real_ symbol would stay undefined.
extern "C" void __wrap_al_clear_to_color(ALLEGRO_COLOR color) {
    ++clears;
    __real_al_clear_to_color(color);
}

namespace {

// In seconds of the scripted clock, not of real time.
constexpr double kEnd = 36.0;
constexpr unsigned kSeed = 4242;

// A build whose loop has an idle wait gets the same scripted pass as its pause after a frame.
template <typename E, typename F>
auto setWait(E& engine, F f, int) -> decltype(engine.wait = f, void()) {
    engine.wait = f;
}
// Chosen only when E has no assignable wait member, because the decltype then removes the overload
// above. When both fit, the literal 0 passed by the caller matches int exactly and so prefers the
// other one to this long.
template <typename E, typename F>
void setWait(E&, F, long) {}

// A screen as it is, except that its picture always changed: a frame on every pass.
class EveryPass : public Game::Screen {
public:
    // Keeps a reference only, so the wrapped screen must outlive the wrapper.
    explicit EveryPass(Game::Screen& inner) : inner(inner) {}
    void start(Game::Engine* engine) override { inner.start(engine); }
    void stop(Game::Engine* engine) override { inner.stop(engine); }
    void handleEvents(Game::Engine* engine, ALLEGRO_EVENT* event) override { inner.handleEvents(engine, event); }
    void update(Game::Engine* engine, double dt) override { inner.update(engine, dt); }
    void render(Game::Engine* engine, double remainder) override { inner.render(engine, remainder); }
    // Not marked override: builds from before the loop skipped frames have no such question.
    bool pictureChanged(bool, double) const { return true; }
    void releaseHeld(Game::Engine* engine) override { inner.releaseHeld(engine); }
    void programEnds(Game::Engine* engine) override { inner.programEnds(engine); }

private:
    Game::Screen& inner;
};

// A small repeatable generator, apart from the game's own.
unsigned lcg(unsigned& state) {
    // Unsigned arithmetic wraps, so the sequence is the same on each run. The result drops the low
    // 16 bits and keeps 15, giving 0 to 32767.
    state = state * 1103515245u + 12345u;
    return (state >> 16) & 0x7fff;
}

// Mixes two 4-byte pixels at a time into the hash, so the bitmap's width must be even. Multiplying
// after each xor makes the result depend on the order of the pixels as well as their values. Rows
// are found through the pitch, which need not equal four times the width.
uint64_t digest(ALLEGRO_BITMAP* bitmap) {
    ALLEGRO_LOCKED_REGION* r = al_lock_bitmap(bitmap, ALLEGRO_PIXEL_FORMAT_ABGR_8888, ALLEGRO_LOCK_READONLY);
    uint64_t hash = 1469598103934665603ULL;
    const int width = al_get_bitmap_width(bitmap), height = al_get_bitmap_height(bitmap);
    for (int y = 0; y < height; ++y) {
        const unsigned char* row = static_cast<const unsigned char*>(r->data) + y * r->pitch;
        for (int x = 0; x < width; x += 2) {
            uint64_t word;
            std::memcpy(&word, row + 4 * x, sizeof word);
            hash = (hash ^ word) * 1099511628211ULL;
        }
    }
    al_unlock_bitmap(bitmap);
    return hash;
}

ALLEGRO_EVENT keyEvent(int type, int keycode) {
    ALLEGRO_EVENT event;
    std::memset(&event, 0, sizeof event);
    event.type = type;
    event.keyboard.type = type;
    event.keyboard.keycode = keycode;
    return event;
}

}  // namespace

int loopDigests(BenchWorld& world, bool everyPass) {
    Game::Engine& engine = world.engine;
    Game::TitleScreen title;
    Game::InfoScreen info;
    Game::GameOverScreen over(InitialsLayout::keyboard());
    std::vector<std::string> demos;
    for (int i = 1; i <= 3; ++i) demos.push_back("resources/demos/demo" + std::to_string(i) + ".replay");
    Game::DemoScreen demo(demos);
    char table[] = "/tmp/loop-digest-XXXXXX";
    const int fd = mkstemp(table);
    if (fd < 0) return 1;
    const char* rows = "AAA BBB 0 1 50\nCCC DDD 1 2 40\nEEE FFF 2 0 30\nGGG HHH 0 2 20\nIII JJJ 1 0 10\n";
    if (write(fd, rows, std::strlen(rows)) < 0) return 1;
    close(fd);
    over.table.path = table;
    engine.addScreen(Game::kTitleScreen, &title);
    engine.addScreen(Game::kInfoScreen, &info);
    engine.addScreen(Game::kGameOverScreen, &over);
    engine.addScreen(Game::kDemoScreen, &demo);
    std::vector<std::unique_ptr<EveryPass>> always;
    if (everyPass) {
        const int ids[] = {Game::kTitleScreen, Game::kInfoScreen, BenchWorld::kGame, Game::kGameOverScreen,
                           Game::kDemoScreen};
        for (int id : ids) {
            always.emplace_back(new EveryPass(*engine.screens[id]));
            engine.addScreen(id, always.back().get());
        }
    }
    world.seed = kSeed;

    const int flags = al_get_new_bitmap_flags();
    al_set_new_bitmap_flags(flags | ALLEGRO_MEMORY_BITMAP);
    ALLEGRO_BITMAP* target = al_create_bitmap(Game::Engine::kWidth, Game::Engine::kHeight);
    al_set_new_bitmap_flags(flags);
    al_set_target_bitmap(target);

    // What happens at which moment: keys as the window hears them, and the two jumps the
    // script takes instead of waiting for them (a game's end, the title's attract).
    struct Cue {
        double at;
        std::function<void()> act;
    };
    auto key = [&engine](int type, int code) {
        return [&engine, type, code] {
            ALLEGRO_EVENT event = keyEvent(type, code);
            engine.dispatch(event);
        };
    };
    auto press = [&](std::vector<Cue>& cues, double at, int code) {
        cues.push_back({at, key(ALLEGRO_EVENT_KEY_DOWN, code)});
        cues.push_back({at + 0.05, key(ALLEGRO_EVENT_KEY_UP, code)});
    };
    std::vector<Cue> cues;
    cues.push_back({3.0, key(ALLEGRO_EVENT_KEY_DOWN, ALLEGRO_KEY_1)});
    cues.push_back({3.0, key(ALLEGRO_EVENT_KEY_DOWN, ALLEGRO_KEY_2)});
    cues.push_back({4.6, key(ALLEGRO_EVENT_KEY_UP, ALLEGRO_KEY_1)});
    cues.push_back({4.6, key(ALLEGRO_EVENT_KEY_UP, ALLEGRO_KEY_2)});
    press(cues, 6.0, ALLEGRO_KEY_SPACE);
    // The game: each hero turns, stops and attacks now and then.
    unsigned state = kSeed;
    const int walk[2][4] = {{ALLEGRO_KEY_W, ALLEGRO_KEY_S, ALLEGRO_KEY_A, ALLEGRO_KEY_D},
                            {ALLEGRO_KEY_UP, ALLEGRO_KEY_DOWN, ALLEGRO_KEY_LEFT, ALLEGRO_KEY_RIGHT}};
    const int attack[2] = {ALLEGRO_KEY_R, ALLEGRO_KEY_I};
    int held[2] = {-1, -1};
    for (double at = 7.5; at < 17.0; at += 0.25) {
        const int hero = lcg(state) % 2;
        if (held[hero] >= 0) cues.push_back({at, key(ALLEGRO_EVENT_KEY_UP, walk[hero][held[hero]])});
        held[hero] = lcg(state) % 5 - 1;
        if (held[hero] >= 0) cues.push_back({at, key(ALLEGRO_EVENT_KEY_DOWN, walk[hero][held[hero]])});
        if (lcg(state) % 3 == 0) press(cues, at + 0.1, attack[hero]);
    }
    cues.push_back({17.0, [&] {
                        over.result = GameResult();
                        over.result.points = 35;
                        over.result.classes[0] = 0;
                        over.result.classes[1] = 2;
                        engine.jumpScreen(Game::kGameOverScreen);
                    }});
    // Initials: a letter on for each player, then both confirm, then on to the title.
    press(cues, 19.0, ALLEGRO_KEY_D);
    press(cues, 19.3, ALLEGRO_KEY_D);
    press(cues, 19.5, ALLEGRO_KEY_RIGHT);
    for (int i = 0; i < 3; ++i) press(cues, 20.0 + 0.3 * i, ALLEGRO_KEY_R);
    for (int i = 0; i < 3; ++i) press(cues, 21.0 + 0.3 * i, ALLEGRO_KEY_I);
    press(cues, 22.0, ALLEGRO_KEY_R);
    cues.push_back({27.0, [&] { engine.jumpScreen(Game::kDemoScreen); }});
    press(cues, 33.0, ALLEGRO_KEY_X);

    double now = 0.0;
    long passes = 0;
    // Per screen: passes ended on it and frames drawn during them.
    long screenPasses[Game::Engine::kMaxScreens] = {}, screenFrames[Game::Engine::kMaxScreens] = {};
    long clearsBefore = 0;
    size_t next = 0;
    unsigned paces = kSeed;
    // Every pass ends here: what the target shows is noted, the clock moves on by a
    // pass's usual length, and whatever is due happens.
    auto endOfPass = [&](double) {
        std::printf("pass %ld %.4f %d %016llx\n", passes, now, engine.currentScreen,
                    static_cast<unsigned long long>(digest(target)));
        ++screenPasses[engine.currentScreen];
        screenFrames[engine.currentScreen] += clears - clearsBefore;
        clearsBefore = clears;
        ++passes;
        now += (7 + lcg(paces) % 17) / 1000.0;
        while (next < cues.size() && cues[next].at <= now) cues[next++].act();
        if (now >= kEnd) engine.quit = true;
    };
    std::stable_sort(cues.begin(), cues.end(), [](const Cue& a, const Cue& b) { return a.at < b.at; });
    engine.clock = [&now] { return now; };
    engine.rest = endOfPass;
    setWait(engine, endOfPass, 0);
    Sound::setMuted(true);
    engine.currentScreen = Game::kTitleScreen;
    engine.screens[engine.currentScreen]->start(&engine);
    clears = 0;
    engine.loop();
    std::printf("frames %ld passes %ld\n", clears, passes);
    const char* const names[] = {"title", "instructions", "game", "game_over", "demo"};
    for (int id = 0; id < 5; ++id)
        std::printf("frames_on %s %ld passes %ld\n", names[id], screenFrames[id], screenPasses[id]);
    al_set_target_bitmap(nullptr);
    al_destroy_bitmap(target);
    std::remove(table);
    return 0;
}
