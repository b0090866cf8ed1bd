#include <cstdio>

#include "engine/Engine.h"
#include "engine/Options.h"
#include "engine/Paths.h"
#include "engine/ScreenId.h"
#include "frontend/GameOverScreen.h"
#include "frontend/InfoScreen.h"
#include "frontend/InitialsLayout.h"
#include "frontend/TitleScreen.h"
#include "play/GameScreen.h"
#include "play/KeyLayout.h"

// The two programs are this file built twice: the cabinet panel sends letter
// keys only, an ordinary keyboard has W/A/S/D and the arrows.
#if DUNGEON_CABINET
static const KeyLayout& gameKeys() { return KeyLayout::cabinet(); }
static const InitialsLayout& initialsKeys() { return InitialsLayout::cabinet(); }
#else
static const KeyLayout& gameKeys() { return KeyLayout::keyboard(); }
static const InitialsLayout& initialsKeys() { return InitialsLayout::keyboard(); }
#endif

int main(int argc, char** argv) {
    // Options, settings and paths are decided here, once, and handed down.
    const Options options = Options::parse(argc, argv);
    if (!options.error.empty()) {
        std::fprintf(stderr, "%s: %s\n", argv[0], options.error.c_str());
        return 2;
    }
    static const Paths paths = Paths::decide();
    (void)paths;

    // The engine comes first: Allegro must be up before any screen exists.
    // The engine and the screens live until the process exits and are never destroyed.
    static Game::Engine* engine = new Game::Engine();
    static Game::Screen* title = new Game::TitleScreen();
    static Game::Screen* info = new Game::InfoScreen();
    static Game::Screen* game = new Game::GameScreen(gameKeys());
    static Game::Screen* gameOver = new Game::GameOverScreen(initialsKeys());
    engine->addScreen(Game::kTitleScreen, title);
    engine->addScreen(Game::kInfoScreen, info);
    engine->addScreen(Game::kGameScreen, game);
    engine->addScreen(Game::kGameOverScreen, gameOver);
    return engine->run(options.fullscreen) ? 0 : 1;
}
