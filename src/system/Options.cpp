/*
 * Turns the command line into an Options value, and builds the help and version texts. parse walks
 * the arguments from left to right and offers each to one handler after another. A handler returns
 * true when the argument was its own, even if the value was wrong; it then leaves the reason in
 * `error`, and it moves the shared index past any value it took. The loop stops at the first
 * argument that leaves an error, and only a line read to its end is checked for options that
 * exclude each other.
 */
#include "system/Options.h"

#include <algorithm>
#include <cstring>

#include "system/JoinCode.h"
#include "system/Printable.h"

// The one place the version is set is the project's CMake file.
#ifndef DUNGEON_VERSION
#define DUNGEON_VERSION "unknown"
#endif

namespace {

// What --help lists: keep one line per option that parse() accepts.
struct OptionHelp {
    const char* name;
    const char* what;
};
const OptionHelp kOptionHelp[] = {
    {"-h, --help", "show this help and exit"},
    {"--version", "show the version and exit"},
    {"--fullscreen", "start in fullscreen"},
    {"--replay FILE", "play the recorded game FILE back"},
    {"--record FILE", "also record every game to FILE"},
    {"--set KEY=VALUE", "write one setting to the settings file and exit"},
    {"--host [PORT]", "host a network game on UDP port PORT (24642)"},
    {"--join HOST[:PORT] [CODE]", "join the network game hosted by HOST with its join CODE ([ADDRESS]:PORT for IPv6)"},
    {"--watch HOST[:PORT] [CODE]", "watch the network game hosted by HOST, with its join CODE (4 watchers at most)"},
    {"--no-open-port", "host without asking the home router to open the port"},
    {"--input-delay STEPS", "network game: your inputs run STEPS 1/60 s steps late (0-8, 2)"},
    {"--seed N", "play every game from seed N (0-4294967295), the maze a recording's seed line names"},
    {"--sync-test STEPS", "check the rules: every step, run the last STEPS steps again (1-60)"},
    {"--partner WHO", "who plays beside you: player, or computer (it steers hero 2; computer:1 hero 1)"},
};
// Room for the longest name, and the two spaces before it.
constexpr std::size_t kHelpColumn = 28;

// Options that take a value: the next argument, or the part after "=". An empty value
// is refused like a missing one: "--replay ''" would otherwise start an ordinary game.
bool valueOption(const char* name, int argc, const char* const* argv, int& i, std::string& value, std::string& error,
                 const char* what = "a file name") {
    const std::size_t length = std::strlen(name);
    const char* arg = argv[i];
    // Only the beginning is compared here; the character after it decides. For "--replay", the
    // argument "--replay=a" gives "a", "--replay" alone takes the next argument, and "--replays"
    // is left for the unknown-option message.
    if (std::strncmp(arg, name, length) != 0) return false;
    if (arg[length] == '=') {
        value = arg + length + 1;
    } else if (arg[length] == '\0') {
        if (i + 1 >= argc) {
            // Still true below: the argument was this option, and false would let parse go on and
            // replace the reason with "unknown option".
            error = std::string("option ") + name + " needs " + what;
            return true;
        }
        value = argv[++i];
    } else {
        return false;
    }
    if (value.empty()) error = std::string("option ") + name + " needs " + what;
    return true;
}

// --set key=value: one setting for the settings file.
bool setOption(int argc, const char* const* argv, int& i, Options& options) {
    std::string setting;
    if (!valueOption("--set", argc, argv, i, setting, options.error, "key=value")) return false;
    if (options.error.empty() && setting.find('=') == std::string::npos)
        options.error = "option --set needs key=value, not '" + Printable::excerpt(setting) + "'";
    options.set.push_back(setting);
    return true;
}

// Plain decimal digits within [min, max].
bool number(const std::string& text, int min, int max, int& value) {
    // Five digits make at most 99999, so stoi cannot overflow, and the digit test keeps out the
    // signs and spaces it would accept. Leading zeros count towards the five: "00080" is 80,
    // "000080" is refused. A refusal leaves `value` as it was.
    if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos) return false;
    const int v = std::stoi(text);
    if (v < min || v > max) return false;
    value = v;
    return true;
}

constexpr int kMaxPort = 65535;

bool portOf(const std::string& text, int& port, std::string& error) {
    if (number(text, 1, kMaxPort, port)) return true;
    error = "'" + Printable::excerpt(text) + "' is no UDP port (1-" + std::to_string(kMaxPort) + ")";
    return false;
}

// --host, or --host PORT, or --host=PORT.
bool hostOption(int argc, const char* const* argv, int& i, Options& options) {
    const std::string arg = argv[i];
    if (arg.rfind("--host", 0) != 0) return false;
    std::string port;
    // The port is optional, so the next argument is taken only when it does not begin with a dash:
    // "--host 5000" uses it, "--host --fullscreen" leaves it for the loop. Without a port,
    // options.port stays as it was.
    if (arg.rfind("--host=", 0) == 0) port = arg.substr(7);
    else if (arg != "--host") return false;
    else if (i + 1 < argc && argv[i + 1][0] != '-') port = argv[++i];
    options.network = Options::Network::kHost;
    if (!port.empty()) portOf(port, options.port, options.error);
    return true;
}

// HOST, HOST:PORT, [IPV6]:PORT, [IPV6], or a bare IPv6 address.
void joinAddress(const std::string& name, const std::string& text, Options& options) {
    std::string host = text;
    std::string port;
    if (!text.empty() && text[0] == '[') {
        const std::size_t close = text.find(']');
        if (close == std::string::npos || (close + 1 < text.size() && text[close + 1] != ':')) {
            options.error = "'" + Printable::excerpt(text) + "' is no address: write [ADDRESS]:PORT";
            return;
        }
        // In "[::1]:5000" the bracket closes at index 4: three characters from index 1 give "::1",
        // and the text from index 6 gives "5000".
        host = text.substr(1, close - 1);
        if (close + 1 < text.size()) port = text.substr(close + 2);
        // A colon with nothing after it becomes the port ":", which portOf refuses; left empty, it
        // would pass as no port given.
        if (port.empty() && close + 1 < text.size()) port = ":";
    } else if (std::count(text.begin(), text.end(), ':') == 1) {
        // Exactly one colon parts host from port. With more, as in "fe80::1", the whole text stays
        // the host, so an IPv6 address needs brackets to carry a port.
        host = text.substr(0, text.find(':'));
        port = text.substr(text.find(':') + 1);
        if (port.empty()) port = ":";
    }
    if (host.empty()) {
        options.error = "option " + name + " needs the host's name or address";
        return;
    }
    options.joinHost = host;
    if (!port.empty()) portOf(port, options.port, options.error);
}

// --join, or --watch (`network` says which): the host's address and its code.
bool joinOption(const char* name, Options::Network network, int argc, const char* const* argv, int& i,
                Options& options) {
    std::string address;
    if (!valueOption(name, argc, argv, i, address, options.error, "the host's name or address")) return false;
    options.network = network;
    if (options.error.empty()) joinAddress(name, address, options);
    // The code may follow; without it the player types it on the title.
    if (options.error.empty() && i + 1 < argc && argv[i + 1][0] != '-') {
        const std::string typed = argv[++i];
        // The code must be one argument: "abcd-efgh" is kept as "ABCDEFGH", but an unquoted "ABCD
        // EFGH" arrives as two, and the first is refused as too short.
        options.joinCode = JoinCode::read(typed);
        if (options.joinCode.empty())
            options.error = "'" + Printable::excerpt(typed) + "' is no join code (" + std::to_string(JoinCode::kLength) +
                            " of " + JoinCode::kAlphabet + ")";
    }
    return true;
}

// --seed N: any 32-bit seed, written in decimal as a recording writes it.
bool seedOption(int argc, const char* const* argv, int& i, Options& options) {
    std::string text;
    if (!valueOption("--seed", argc, argv, i, text, options.error, "a seed")) return false;
    options.seedGiven = true;
    // Past this line the text is not empty, which stoull needs: it throws when there is no number
    // to read.
    if (!options.error.empty()) return true;
    // Ten digits fit in 64 bits, so stoull cannot overflow and the limit is compared as a number:
    // 4294967295 passes, 4294967296 does not.
    const bool digits = text.size() <= 10 && text.find_first_not_of("0123456789") == std::string::npos;
    if (digits && std::stoull(text) <= 0xffffffffULL) options.seed = static_cast<unsigned>(std::stoull(text));
    else options.error = "option --seed needs a seed of 0 to 4294967295, not '" + Printable::excerpt(text) + "'";
    return true;
}

// An option that takes a number of steps within [min, max].
bool stepsOption(const char* name, int min, int max, int argc, const char* const* argv, int& i, Options& options,
                 int& value) {
    std::string steps;
    if (!valueOption(name, argc, argv, i, steps, options.error, "a number of steps")) return false;
    if (options.error.empty() && !number(steps, min, max, value))
        options.error = std::string("option ") + name + " needs " + std::to_string(min) + " to " + std::to_string(max) +
                        " steps, not '" + Printable::excerpt(steps) + "'";
    return true;
}

// --partner player, computer, computer:1 or computer:2.
bool partnerOption(int argc, const char* const* argv, int& i, Options& options) {
    std::string who;
    if (!valueOption("--partner", argc, argv, i, who, options.error, "player or computer")) return false;
    if (!options.error.empty()) return true;
    if (who == "player") {
        options.partner = Options::Partner::kPlayer;
    } else if (who == "computer" || who == "computer:2" || who == "computer:1") {
        options.partner = Options::Partner::kComputer;
        // The command line counts heroes from 1, the field from 0: computer:1 gives 0, while
        // computer and computer:2 give 1.
        options.computerHero = who == "computer:1" ? 0 : 1;
    } else {
        options.error = "option --partner takes player, computer, computer:1 or computer:2, not '" +
                        Printable::excerpt(who) + "'";
    }
    return true;
}

}  // namespace

Options Options::parse(int argc, const char* const* argv) {
    Options options;
    // These three are kept apart from options.network, which holds only the last mode given: after
    // "--host --join x" it is kJoin, and only these flags still tell that both were asked for.
    bool hosting = false;
    bool joining = false;
    bool watching = false;
    // Starts past the program's name. Help and version only set a flag and do not end the loop, so
    // "--help --bogus" is still refused.
    for (int i = 1; i < argc && options.error.empty(); ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") options.help = true;
        else if (arg == "--version") options.version = true;
        else if (arg == "--fullscreen") options.fullscreen = true;
        else if (arg == "--no-open-port") options.openPort = false;
        else if (valueOption("--replay", argc, argv, i, options.replay, options.error)) continue;
        else if (valueOption("--record", argc, argv, i, options.record, options.error)) continue;
        else if (setOption(argc, argv, i, options)) continue;
        else if (hostOption(argc, argv, i, options)) {
            // Tested before it is set, so the first --host passes and a second is refused, as with
            // --join and --watch. A repeated --seed or --replay replaces the earlier value
            // instead, and each --set is added to the list.
            if (hosting) options.error = "option --host is given twice";
            hosting = true;
        } else if (joinOption("--join", Network::kJoin, argc, argv, i, options)) {
            if (joining) options.error = "option --join is given twice";
            joining = true;
        } else if (joinOption("--watch", Network::kWatch, argc, argv, i, options)) {
            if (watching) options.error = "option --watch is given twice";
            watching = true;
        } else if (stepsOption("--input-delay", 0, kMaxInputDelay, argc, argv, i, options, options.inputDelay)) {
            // Noted apart from the number, since "--input-delay 2" leaves the same value as the
            // default.
            options.inputDelayGiven = true;
        }
        else if (seedOption(argc, argv, i, options)) continue;
        else if (stepsOption("--sync-test", 1, kMaxSyncTestDepth, argc, argv, i, options, options.syncTest)) continue;
        else if (partnerOption(argc, argv, i, options)) continue;
        else options.error = "unknown option: " + Printable::excerpt(arg);
    }
    // Conflicts are checked after the loop, so the order of the options on the line does not
    // matter. Each test first asks whether an error is set, so the first reason found is the one
    // kept.
    if (options.error.empty() && hosting && joining) options.error = "a machine either hosts or joins, not both";
    if (options.error.empty() && watching && (hosting || joining))
        options.error = "a machine that watches a network game neither hosts nor joins one";
    if (options.error.empty() && options.network != Network::kNone && !options.replay.empty())
        options.error = "a recorded game is played back alone, not in a network game";
    if (options.error.empty() && options.partner == Partner::kComputer && options.network != Network::kNone)
        options.error = "the computer partners a player at one machine, not in a network game";
    if (options.error.empty() && options.partner == Partner::kComputer && !options.replay.empty())
        options.error = "a recorded game is played back as it was played, without a partner of its own";
    if (options.error.empty() && options.network != Network::kNone && options.syncTest > 0)
        options.error = "a sync test plays here alone, not in a network game";
    // The flag is tested and not the seed itself, because 0 is a seed a player may ask for.
    if (options.error.empty() && options.seedGiven && options.network != Network::kNone)
        options.error = "a network game's seed comes from the host's clock, not from --seed";
    if (options.error.empty() && options.seedGiven && !options.replay.empty())
        options.error = "a recorded game keeps its own seed: --seed goes with a new game";
    // A refused line comes back filled in as far as it was read, so `error` has to be looked at
    // before the other fields.
    return options;
}

std::string Options::usage(const std::string& program) {
    std::string text = "Usage: " + program + " [OPTION]...\n"
                       "Deep Dungeon Loot, a two-player co-operative dungeon game on one screen.\n\nOptions:\n";
    for (const OptionHelp& option : kOptionHelp) {
        std::string line = std::string("  ") + option.name;
        // Padded, never cut: a longer name only pushes its own line on.
        if (line.size() < kHelpColumn) line.resize(kHelpColumn, ' ');
        // The added space parts the columns even for a name that fills its own: "--watch
        // HOST[:PORT] [CODE]" is 26 characters, 28 with its indent.
        text += line + " " + option.what + "\n";
    }
    return text;
}

std::string Options::versionLine(const std::string& program) { return program + " " + DUNGEON_VERSION + "\n"; }

// Builds made without DUNGEON_VERSION all give "unknown" here, whatever code they hold.
std::string Options::gameVersion() { return DUNGEON_VERSION; }
