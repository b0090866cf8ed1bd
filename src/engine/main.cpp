#include <cstdio>
#include <string>

#include "engine/Assets.h"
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

// The name the program was started by, without its folder, for messages.
static std::string programName(const char* argv0) {
    const std::string path = argv0 ? argv0 : "dungeon";
    return path.substr(path.find_last_of('/') + 1);
}

int main(int argc, char** argv) {
    // Options, settings and paths are decided here, once, and handed down.
    const std::string program = programName(argv[0]);
    const Options options = Options::parse(argc, argv);
    if (!options.error.empty()) {
        std::fprintf(stderr, "%s: %s\n%s", program.c_str(), options.error.c_str(), Options::usage(program).c_str());
        return 2;
    }
    if (options.help || options.version) {
        const std::string text = options.help ? Options::usage(program) : Options::versionLine(program);
        std::fputs(text.c_str(), stdout);
        return 0;
    }
    static const Paths paths = Paths::decide();
    if (!paths.error.empty()) {
        std::fprintf(stderr, "%s: %s\n", program.c_str(), paths.error.c_str());
        return 1;
    }
    paths.prepare();
    Assets::setDataFolder(paths.data);

    // The engine comes first: Allegro must be up before any screen exists.
    // The engine and the screens live until the process exits and are never destroyed.
    static Game::Engine* engine = new Game::Engine();
    static Game::Screen* title = new Game::TitleScreen();
    static Game::Screen* info = new Game::InfoScreen();
    static Game::Screen* game = new Game::GameScreen(gameKeys());
    static Game::GameOverScreen* gameOver = new Game::GameOverScreen(initialsKeys());
    gameOver->table.path = paths.highscores;
    engine->addScreen(Game::kTitleScreen, title);
    engine->addScreen(Game::kInfoScreen, info);
    engine->addScreen(Game::kGameScreen, game);
    engine->addScreen(Game::kGameOverScreen, gameOver);
    return engine->run() ? 0 : 1;
}
