#include <cstdio>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Options.h"
#include "engine/Paths.h"
#include "engine/Settings.h"
#include "engine/Sound.h"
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

// Writes each "key=value" into the settings file; the program then ends.
static int changeSettings(const std::string& path, const std::vector<std::string>& changes) {
    for (const std::string& change : changes) {
        const std::size_t equals = change.find('=');
        std::string problem;
        if (!Settings::change(path, change.substr(0, equals), change.substr(equals + 1), problem)) {
            std::fprintf(stderr, "%s\n", problem.c_str());
            return 1;
        }
    }
    std::printf("settings saved in %s\n", path.c_str());
    return 0;
}

int main(int argc, char** argv) {
    // Options, settings and paths are decided here, once, and handed down.
    const Options options = Options::parse(argc, argv);
    if (!options.error.empty()) {
        std::fprintf(stderr, "%s: %s\n", argv[0], options.error.c_str());
        return 2;
    }
    static const Paths paths = Paths::decide();
    // Allegro's config API wants the system up; changing settings needs nothing more.
    if (!options.set.empty()) return al_init() ? changeSettings(paths.settings, options.set) : 1;

    // The engine comes first: Allegro must be up before any screen exists.
    // The engine and the screens live until the process exits and are never destroyed.
    static Game::Engine* engine = new Game::Engine();
    std::vector<std::string> problems;
    const Settings settings = Settings::read(paths.settings, problems);
    for (const std::string& problem : problems) std::fprintf(stderr, "%s\n", problem.c_str());
    Sound::setVolumes(static_cast<float>(settings.musicVolume) / Settings::kFullVolume,
                      static_cast<float>(settings.effectsVolume) / Settings::kFullVolume);
    static Game::Screen* title = new Game::TitleScreen();
    static Game::Screen* info = new Game::InfoScreen();
    static Game::Screen* game = new Game::GameScreen(gameKeys());
    static Game::Screen* gameOver = new Game::GameOverScreen(initialsKeys());
    engine->addScreen(Game::kTitleScreen, title);
    engine->addScreen(Game::kInfoScreen, info);
    engine->addScreen(Game::kGameScreen, game);
    engine->addScreen(Game::kGameOverScreen, gameOver);
    engine->controls.pads.setProfile(settings.pad);
    return engine->run(options.fullscreen || settings.fullscreen) ? 0 : 1;
}
