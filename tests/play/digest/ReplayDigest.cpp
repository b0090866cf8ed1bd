// Plays a recorded game headless in a process of its own and prints its transcript
// (see DigestScreen), so that a test can compare it with the one taken while the game
// was recorded. With --stalls the game runs in the engine's own loop under a clock
// that stalls for 0.3 s every few passes, drawing every pass into a memory bitmap.

#include <allegro5/allegro.h>

#include <cstdio>
#include <cstring>
#include <string>

#include <unistd.h>

#include "DigestScreen.h"
#include "engine/Engine.h"
#include "engine/ScreenId.h"
#include "engine/Sound.h"
#include "input/KeyLayout.h"
#include "play/GameScreen.h"
#include "replay/Replay.h"
#include "session/ReplaySession.h"
#include "support/Headless.h"

namespace {

constexpr double kStall = 0.3;
constexpr double kShortPass = 0.012;
constexpr int kStallEvery = 3;
// Drawing runs all of its code into a small canvas: what lies outside is clipped,
// which keeps a whole game's frames quick.
constexpr int kCanvasWidth = 160;
constexpr int kCanvasHeight = 90;

// Wherever the game goes next, the run is over.
class Exit : public Game::Screen {
public:
    void start(Game::Engine* engine) override { engine->quit = true; }
    void stop(Game::Engine*) override {}
    void handleEvents(Game::Engine*, ALLEGRO_EVENT*) override {}
    void update(Game::Engine*, double) override {}
    void render(Game::Engine*, double) override {}
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FILE [--stalls]\n", argv[0]);
        return 2;
    }
    const bool stalls = argc > 2 && std::strcmp(argv[2], "--stalls") == 0;
    if (!startHeadless()) return 2;

    Replay replay;
    std::string why;
    if (!Replay::load(argv[1], replay, why)) {
        std::fprintf(stderr, "%s\n", why.c_str());
        return 2;
    }
    ReplaySession session(replay);

    Game::Engine* engine = new Game::Engine();
    Exit exit;
    Game::GameScreen game(KeyLayout::keyboard());
    DigestScreen digest(game);
    engine->addScreen(Game::kTitleScreen, &exit);
    engine->addScreen(Game::kInfoScreen, &exit);
    engine->addScreen(Game::kGameScreen, &digest);
    engine->addScreen(Game::kGameOverScreen, &exit);
    engine->currentScreen = Game::kGameScreen;
    game.session = &session;

    ALLEGRO_BITMAP* canvas = nullptr;
    if (stalls) {
        al_set_new_bitmap_flags(ALLEGRO_MEMORY_BITMAP | ALLEGRO_NO_PREMULTIPLIED_ALPHA);
        canvas = al_create_bitmap(kCanvasWidth, kCanvasHeight);
        al_set_target_bitmap(canvas);
        double now = 0.0;
        int passes = 0;
        engine->clock = [&now]() { return now; };
        engine->rest = [&now, &passes](double) { now += ++passes % kStallEvery == 0 ? kStall : kShortPass; };
        digest.start(engine);
        engine->loop();
    } else {
        digest.start(engine);
        while (!digest.over) digest.update(engine, Game::Engine::kStep);
    }
    std::fputs(digest.transcript.c_str(), stdout);

    Sound::stopAll();
    if (canvas) al_destroy_bitmap(canvas);
    al_destroy_event_queue(engine->eventQueue);
    delete engine;
    finishHeadless(0);
}
