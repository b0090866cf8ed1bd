#pragma once

#include <string>
#include <vector>

// What the command line asked for. Parsed once in main and handed to what needs it;
// nothing deeper in the game looks at argv.
class Options {
public:
    // The UDP port a network game is hosted on unless another is asked for.
    static constexpr int kDefaultPort = 24642;
    static constexpr int kDefaultInputDelay = 2;
    static constexpr int kMaxInputDelay = 8;
    // The deepest a sync test puts a game back: a second of steps.
    static constexpr int kMaxSyncTestDepth = 60;
    enum class Network { kNone, kHost, kJoin, kWatch };
    // Who plays beside the player at this machine: as the settings say, a second
    // player, or the computer.
    enum class Partner { kAsSet, kPlayer, kComputer };

    bool help = false;
    bool version = false;
    // Start in fullscreen whatever the settings say.
    bool fullscreen = false;
    // Play this recorded game back instead of starting on the title ("" none).
    std::string replay;
    // Also keep the recording of every game under this name ("" none).
    std::string record;
    // Settings to write into the settings file ("key=value" each), after which the program ends.
    std::vector<std::string> set;
    // A network game: hosted here, or joined or watched at `joinHost` (a name, an IPv4 address or
    // an IPv6 address without its brackets), on `port` either way.
    Network network = Network::kNone;
    std::string joinHost;
    // The host's join code, as given after --join or --watch ("" to type it on the title).
    std::string joinCode;
    int port = kDefaultPort;
    // Hosting, ask the home router to open the port (--no-open-port: no router is asked).
    bool openPort = true;
    // Steps the local player's inputs run late in a network game.
    int inputDelay = kDefaultInputDelay;
    // --input-delay was given: it wins over the settings' delay.
    bool inputDelayGiven = false;
    // Every step, put the game back this many steps and run them again, comparing the
    // digests (0: no sync test).
    int syncTest = 0;
    Partner partner = Partner::kAsSet;
    // The hero the computer steers (0 or 1) when it is the partner.
    int computerHero = 1;
    // Every game played here starts from this seed, as a recording's seed line names
    // one (only when `seedGiven`; otherwise each game takes the clock's).
    bool seedGiven = false;
    unsigned seed = 0;
    // Why the command line was refused ("" when it was accepted).
    std::string error;

    static Options parse(int argc, const char* const* argv);
    // Every option with a line on what it does, for --help and for a refused command line.
    static std::string usage(const std::string& program);
    // "<program> <version>", for --version.
    static std::string versionLine(const std::string& program);
    // The game's version alone, which a network partner must share.
    static std::string gameVersion();
};
