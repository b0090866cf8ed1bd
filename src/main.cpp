#include <cstdio>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "engine/Assets.h"
#include "engine/Engine.h"
#include "engine/ScreenId.h"
#include "engine/Sound.h"
#include "frontend/DemoScreen.h"
#include "frontend/GameOverScreen.h"
#include "frontend/InfoScreen.h"
#include "frontend/NetworkTitle.h"
#include "frontend/OptionsScreen.h"
#include "frontend/TitleScreen.h"
#include "input/InitialsLayout.h"
#include "input/KeyLayout.h"
#include "net/NetSession.h"
#include "system/JoinCode.h"
#include "play/GameScreen.h"
#include "replay/Replay.h"
#include "replay/ReplayRecorder.h"
#include "router/RouterPort.h"
#include "session/CarryOnSession.h"
#include "session/ComputerSeat.h"
#include "session/LocalSeat.h"
#include "session/LocalSession.h"
#include "session/NetworkSession.h"
#include "session/PartnerSeat.h"
#include "session/RecordingSeat.h"
#include "session/ReplaySession.h"
#include "session/SyncTestSession.h"
#include "session/WatchSession.h"
#include "system/Options.h"
#include "system/Paths.h"
#include "system/Printable.h"
#include "system/QuitSignal.h"
#include "system/Settings.h"

// The two programs are this file built twice: the cabinet panel sends letter
// keys only, an ordinary keyboard has W/A/S/D and the arrows.
#if DUNGEON_CABINET
static const KeyLayout& gameKeys() { return KeyLayout::cabinet(); }
#else
static const KeyLayout& gameKeys() { return KeyLayout::keyboard(); }
#endif

// The recorded games the title's attract mode shows in turn.
static std::vector<std::string> demoFiles(const Paths& paths) {
    constexpr int kDemos = 3;
    std::vector<std::string> files;
    for (int i = 1; i <= kDemos; ++i) files.push_back(paths.data + "/resources/demos/demo" + std::to_string(i) + ".replay");
    return files;
}

// Writes each "key=value" into the settings file, all in one save; the program then ends.
static int changeSettings(const std::string& path, const std::vector<std::string>& changes) {
    if (path.empty()) {
        std::fprintf(stderr, "the settings cannot be saved: there is no folder for them\n");
        return 1;
    }
    // All or none: every change is checked before any is written.
    bool takeable = true;
    std::vector<Settings::Change> pairs;
    for (const std::string& change : changes) {
        const std::size_t equals = change.find('=');
        pairs.emplace_back(change.substr(0, equals), change.substr(equals + 1));
        std::string problem;
        if (!Settings::check(pairs.back().first, pairs.back().second, problem)) {
            std::fprintf(stderr, "%s\n", problem.c_str());
            takeable = false;
        }
    }
    if (!takeable) return 1;
    std::string problem;
    if (!Settings::change(path, pairs, problem, gameKeys())) {
        std::fprintf(stderr, "%s\n", problem.c_str());
        return 1;
    }
    std::printf("settings saved in %s\n", Printable::excerpt(path, Printable::kPath).c_str());
    return 0;
}

// --host, --join or --watch: listens or starts connecting before any window opens, so a port
// in use or a host that cannot be found is told at once.
static bool openNetwork(const Options& options, const Settings& standing, NetSession& session, std::string& why) {
    NetSession::Settings settings;
    settings.role = options.network == Options::Network::kHost ? NetSession::Role::kHost : NetSession::Role::kJoin;
    settings.watch = options.network == Options::Network::kWatch;
    settings.address = options.joinHost;
    settings.port = options.port;
    settings.code = options.network == Options::Network::kHost ? standing.joinCode : options.joinCode;
    settings.version = Options::gameVersion();
    settings.newSeed = [] { return static_cast<std::uint32_t>(std::time(nullptr)); };
    return session.open(settings, why);
}

// The seats of a game at this machine: each player's key set and pad, and the computer.
static LocalSeat& playerSeat(int player) {
    static LocalSeat seats[2] = {LocalSeat(0), LocalSeat(1)};
    return seats[player];
}
static ComputerSeat& computerSeat() {
    static ComputerSeat computer;
    return computer;
}

// Who plays the next local game: both players, or one player with the computer
// steering the other hero; the instructions say which.
static void seatPlayers(Session& session, Game::InfoScreen& info, int alone) {
    for (int hero = 0; hero < 2; ++hero)
        session.seatHero(hero, alone == Game::TitleScreen::kBothPlayers || hero == alone ? static_cast<Seat&>(playerSeat(hero))
                                                                                            : computerSeat());
    info.lineup = alone == Game::TitleScreen::kBothPlayers ? ""
                  : alone == 0 ? "Hero 2: the computer (CPU)"
                               : "Hero 1: the computer (CPU)";
}

// The network game shown last lost its partner (who left, or whose line went quiet) and
// was kept as left: it may go on here. One whose two games came apart may not.
static bool partnerLeftGame(const Session& shown, const NetworkSession* network, const ReplayRecorder& recorder) {
    return &shown == network && shown.state() == Session::State::kBroken && network->play() &&
           !network->play()->desynced() && recorder.replay().end.how == Replay::kLeft;
}

// The game the partner left goes on at this machine, the computer steering the
// partner's hero; it is kept as a game of this machine, its initials entered here.
static void carryOn(Game::GameScreen& game, Game::GameOverScreen& gameOver, ReplayRecorder& recorder, int localHero) {
    static std::unique_ptr<CarryOnSession> carried;
    carried = std::make_unique<CarryOnSession>(recorder.replay(), localHero);
    carried->recorder = &recorder;
    game.session = carried.get();
    gameOver.network = nullptr;
}

// The next game is played with a partner again.
static void backToNetwork(Game::GameScreen& game, Game::GameOverScreen& gameOver, Session& network,
                          NetSession& connection) {
    game.session = &network;
    gameOver.network = &connection;
}

// How the games are fed, chosen once: the players here, a recording, the partner's
// machine, the host's for a watcher, and any of the first two under a sync test. The seats and the session
// live until the process exits.
static Session* chooseSession(const Options& options, int inputDelay, const Replay& replay, Connection& connection,
                              const Paths& paths, int computerHero, SyncTestSession*& syncTest) {
    // A seed asked for on the command line, or the clock's: a new maze for each game.
    const auto newSeed = [&options] {
        return options.seedGiven ? options.seed : static_cast<unsigned>(std::time(nullptr));
    };
    if (options.network == Options::Network::kWatch) {
        static WatchSession session(connection);
        return &session;
    }
    if (options.network != Options::Network::kNone) {
        static LocalSeat here(LocalSeat::kAnyPlayer);
        static PartnerSeat there;
        const bool host = options.network == Options::Network::kHost;
        static NetworkSession session(connection, inputDelay, host ? static_cast<Seat&>(here) : there,
                                      host ? static_cast<Seat&>(there) : here);
        session.mismatchFile = paths.lastMismatch;
        session.version = Options::gameVersion();
        return &session;
    }
    static RecordingSeat recording(replay);
    const bool replayed = !options.replay.empty();
    // A sync test may check the computer's play too.
    const auto seat = [computerHero](int hero) -> Seat& {
        return hero == computerHero ? static_cast<Seat&>(computerSeat()) : playerSeat(hero);
    };
    Seat& hero1 = replayed ? static_cast<Seat&>(recording) : seat(0);
    Seat& hero2 = replayed ? static_cast<Seat&>(recording) : seat(1);
    if (options.syncTest > 0) {
        const auto seed = replayed ? std::function<unsigned()>([&replay] { return replay.seed; })
                                   : std::function<unsigned()>(newSeed);
        static SyncTestSession session(hero1, hero2, seed, options.syncTest, replayed ? &replay : nullptr);
        session.mismatchFile = paths.lastMismatch;
        session.version = Options::gameVersion();
        syncTest = &session;
        return &session;
    }
    if (replayed) {
        static ReplaySession session(replay);
        return &session;
    }
    static LocalSession session(hero1, hero2, newSeed);
    return &session;
}

// The name the program was started by, without its folder, for messages.
static std::string programName(const char* argv0) {
    const std::string path = argv0 ? argv0 : "dungeon";
    return path.substr(path.find_last_of('/') + 1);
}

int main(int argc, char** argv) {
    Game::QuitSignal::ignoreWriteFailures();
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
    for (const std::string& note : paths.notes) std::fprintf(stderr, "%s: %s\n", program.c_str(), note.c_str());
    // Allegro's config API wants the system up; changing settings needs nothing more,
    // not even the game's data.
    if (!options.set.empty()) return al_init() ? changeSettings(paths.settings, options.set) : 1;
    if (!paths.error.empty()) {
        std::fprintf(stderr, "%s: %s\n", program.c_str(), paths.error.c_str());
        return 1;
    }
    const std::string unprepared = paths.prepare();
    if (!unprepared.empty()) std::fprintf(stderr, "%s: %s\n", program.c_str(), unprepared.c_str());
    Assets::setDataFolder(paths.data);

    // A recording that cannot be played is refused before any window opens.
    static Replay replay;
    if (!options.replay.empty()) {
        std::string why;
        if (!Replay::load(options.replay, replay, why)) {
            std::fprintf(stderr, "%s: cannot replay %s\n", program.c_str(), why.c_str());
            return 1;
        }
    }
    // Every game played is kept as the last game, and under the asked name too.
    std::vector<std::string> replayFiles{paths.lastReplay};
    if (!options.record.empty()) replayFiles.push_back(options.record);
    static ReplayRecorder recorder(replayFiles);

    // The engine comes first: Allegro must be up before any screen exists.
    // The engine and the screens live until the process exits and are never destroyed.
    static Game::Engine* engine = new Game::Engine();
    std::vector<std::string> problems;
    // The options screen changes them as the program runs; the screens read them here.
    static Settings settings = Settings::read(paths.settings, problems, gameKeys());
    for (const std::string& problem : problems) std::fprintf(stderr, "%s\n", problem.c_str());
    Sound::setVolumes(static_cast<float>(settings.musicVolume) / Settings::kFullVolume,
                      static_cast<float>(settings.effectsVolume) / Settings::kFullVolume);
    static Game::TitleScreen* title = new Game::TitleScreen();
    static Game::InfoScreen* info = new Game::InfoScreen();
    info->keys = &settings.keys;
    info->buildKeys = &gameKeys();
    static Game::GameScreen* game = new Game::GameScreen(settings.keys);
    game->settings = &settings;
    // The initials ride on each player's game keys as they are set.
    static const InitialsLayout initials(settings.keys);
    static Game::GameOverScreen* gameOver = new Game::GameOverScreen(initials);
    gameOver->table.path = paths.highscores;
    game->handResult = [](const GameResult& result) { gameOver->result = result; };
    static Game::DemoScreen* demo = new Game::DemoScreen(demoFiles(paths));
    demo->table.path = paths.highscores;
    engine->addScreen(Game::kTitleScreen, title);
    engine->addScreen(Game::kInfoScreen, info);
    engine->addScreen(Game::kGameScreen, game);
    engine->addScreen(Game::kGameOverScreen, gameOver);
    engine->addScreen(Game::kDemoScreen, demo);
    static Game::Screen* optionsScreen = new Game::OptionsScreen(settings, gameKeys(), paths.settings);
    engine->addScreen(Game::kOptionsScreen, optionsScreen);

    // Left politely when the program ends, however it ends.
    static NetSession connection;
    if (options.network != Options::Network::kNone) {
        std::string why;
        if (!openNetwork(options, settings, connection, why)) {
            std::fprintf(stderr, "%s: %s\n", program.c_str(), why.c_str());
            return 1;
        }
        if (connection.role() == NetSession::Role::kHost)
            std::fprintf(stderr, "%s: hosting on UDP port %d, join code %s\n", program.c_str(), connection.port(),
                         JoinCode::shown(connection.joinCode()).c_str());
        title->network = new Game::NetworkTitle(connection);
        gameOver->network = &connection;
    }
    // Asked in the background; the port is taken back when the program ends as asked.
    static RouterPort router;
    if (options.network == Options::Network::kHost && options.openPort && settings.openPort) {
        router.open(connection.port());
        title->network->router = &router;
    }
    if (!options.replay.empty()) {
        // The heroes' classes tell whether this game makes the same game from the seed.
        int classes[2];
        Match::heroClassesFor(replay.seed, classes);
        if (classes[0] != replay.classes[0] || classes[1] != replay.classes[1]) {
            std::fprintf(stderr, "%s: cannot replay %s: it was recorded by another version of the game\n", program.c_str(),
                         Printable::excerpt(options.replay, Printable::kPath).c_str());
            return 1;
        }
        engine->currentScreen = Game::kGameScreen;
    }
    static SyncTestSession* syncTest = nullptr;
    const int inputDelay = options.inputDelayGiven ? options.inputDelay : settings.inputDelay;
    // The computer as the partner in every game, if the command line or the settings ask.
    const int computerHero = options.partner == Options::Partner::kComputer ? options.computerHero
                             : options.partner == Options::Partner::kPlayer ? Settings::kNoComputer
                             : options.network != Options::Network::kNone || !options.replay.empty()
                                 ? Settings::kNoComputer
                                 : settings.computerHero;
    game->session = chooseSession(options, inputDelay, replay, connection, paths, computerHero, syncTest);
    if (options.network == Options::Network::kNone && options.replay.empty()) {
        static Session* local = game->session;
        static Game::InfoScreen* instructions = info;
        title->choosePlayers = [](int alone) { seatPlayers(*local, *instructions, alone); };
        if (computerHero != Settings::kNoComputer) title->onlyPlayer = 1 - computerHero;
    }
    if (options.network == Options::Network::kHost || options.network == Options::Network::kJoin) {
        // The network session, which chooseSession made for a network game.
        static NetworkSession* network = static_cast<NetworkSession*>(game->session);
        title->network->canCarryOn = [] { return partnerLeftGame(*game->session, network, recorder); };
        title->choosePlayers = [](int players) {
            if (players == Game::TitleScreen::kCarryOn) carryOn(*game, *gameOver, recorder, connection.localHero());
            else backToNetwork(*game, *gameOver, *network, connection);
        };
    }
    // A replay is a game already kept: it is not kept again.
    if (options.replay.empty()) game->session->recorder = &recorder;
    engine->controls.pads.setProfile(settings.pad);
    engine->displayWindow.scale = settings.windowScale;
    if (!engine->run(options.fullscreen || settings.fullscreen)) return 1;
    // A sync test that found the rules apart says so in the exit status too.
    return syncTest && syncTest->state() == Session::State::kBroken ? 1 : 0;
}
