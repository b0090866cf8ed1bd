// make-demos FOLDER: lets the bot play games from a fixed run of seeds and keeps the
// first few worth watching (long, with fights, pick-ups and gold) as FOLDER/demoN.replay.
#include <allegro5/allegro.h>
#include <allegro5/allegro_acodec.h>
#include <allegro5/allegro_audio.h>
#include <allegro5/allegro_font.h>
#include <allegro5/allegro_image.h>
#include <allegro5/allegro_primitives.h>
#include <allegro5/allegro_ttf.h>

#include <cstdio>
#include <string>

#include "Bot.h"
#include "StopScreen.h"
#include "engine/Engine.h"
#include "engine/ScreenId.h"
#include "engine/Sound.h"
#include "heroes/Player.h"
#include "input/KeyLayout.h"
#include "match/Match.h"
#include "monsters/Monster.h"
#include "play/GameScreen.h"
#include "replay/ReplayRecorder.h"
#include "session/LocalSeat.h"
#include "session/LocalSession.h"

namespace {

constexpr int kDemos = 3;
constexpr unsigned kFirstSeed = 7001;
constexpr int kMaxTries = 400;
// What makes a game worth showing.
constexpr int kMinSteps = 60 * 60;
constexpr int kMinKills = 4;
constexpr int kMinGold = 8;
constexpr int kMinItemsHeld = 1;


int monstersIn(const Match& match) {
    int n = 0;
    for (const Entity* e : match.entities) n += dynamic_cast<const Monster*>(e) != nullptr;
    return n;
}

struct Outcome {
    int steps, kills, gold, itemsHeld;
};

Outcome play(Game::Engine* engine, unsigned seed, const std::string& file) {
    StopScreen title, gameOver;
    Game::GameScreen game(KeyLayout::keyboard());
    ReplayRecorder recorder({file});
    LocalSeat first(0), second(1);
    LocalSession players(first, second, [seed] { return seed; });
    players.recorder = &recorder;
    game.session = &players;
    engine->addScreen(Game::kTitleScreen, &title);
    engine->addScreen(Game::kGameOverScreen, &gameOver);
    engine->addScreen(Game::kGameScreen, &game);
    engine->currentScreen = Game::kGameScreen;
    game.start(engine);
    const Match& match = *players.match();
    const int monsters = monstersIn(match);
    Bot bot(game);
    int itemsHeld = 0;
    while (!title.reached && !gameOver.reached) {
        if (!match.ended) {
            // The keys reach the heroes at the start of the update that follows.
            for (ALLEGRO_EVENT& event : bot.decide()) game.handleEvents(engine, &event);
            for (const Player* hero : match.players) itemsHeld += hero->slotItem[0] != nullptr;
        }
        game.update(engine, Game::Engine::kStep);
    }
    const Outcome outcome{match.steps, monsters - monstersIn(match), match.players[0]->gold + match.players[1]->gold,
                          itemsHeld > 0 ? 1 : 0};
    return outcome;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    // The engine starts Allegro and its add-ons as the game does.
    Sound::setMuted(true);
    Game::Engine* engine = new Game::Engine();

    int kept = 0;
    for (int i = 0; i < kMaxTries && kept < kDemos; ++i) {
        const unsigned seed = kFirstSeed + i;
        const std::string file = std::string(argv[1]) + "/demo" + std::to_string(kept + 1) + ".replay";
        const Outcome o = play(engine, seed, file);
        const bool good = o.steps >= kMinSteps && o.kills >= kMinKills && o.gold >= kMinGold && o.itemsHeld >= kMinItemsHeld;
        std::printf("seed %u: %d steps, %d monsters killed, %d gold%s\n", seed, o.steps, o.kills, o.gold,
                    good ? ": kept as " : "");
        if (good) {
            std::printf("  %s\n", file.c_str());
            ++kept;
        } else {
            std::remove(file.c_str());
        }
    }
    std::fflush(stdout);
    // Allegro's exit-time teardown of the silent audio driver can stall; nothing is left to do.
    std::_Exit(kept == kDemos ? 0 : 1);
}
