/*
 * Runs Options::parse over tables of command lines and checks what it makes of them. A row holds
 * the arguments, the expected values and the exact error message, which is empty for a line that
 * is accepted. Messages are compared whole, so a changed word in the parser's text has to be
 * changed here too. The help text is only searched for the options' names.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "system/Options.h"

namespace {

// One command line with its expected result. Network, host, port and delay are compared only when
// `error` is empty, so in a refused row they have no effect on the test.
struct NetworkLine {
    std::vector<const char*> argv;
    Options::Network network;
    std::string host;
    int port;
    int delay;
    const char* error;
};

// The port may be left out in each form. An IPv6 address needs brackets to carry one: [::1]:7001
// gives ::1 and 7001, while the bare fe80::1 is taken whole as an address with the default port.
TEST(NetworkOptions, HostAndJoinTakeTheirAddressesAndPorts) {
    using N = Options::Network;
    const int d = Options::kDefaultPort;
    // A value may come as the next argument or after an equals sign. The port of --host is
    // optional, so in `--host --fullscreen` the second word is read as an option and the default
    // port stays, while `--host port` is refused as a bad port. Hosting, joining and watching
    // exclude each other, whichever of --watch and --host comes first.
    const NetworkLine lines[] = {
        {{"game"}, N::kNone, "", d, 2, ""},
        {{"game", "--host"}, N::kHost, "", d, 2, ""},
        {{"game", "--host", "5000"}, N::kHost, "", 5000, 2, ""},
        {{"game", "--host=6000", "--fullscreen"}, N::kHost, "", 6000, 2, ""},
        {{"game", "--host", "--fullscreen"}, N::kHost, "", d, 2, ""},
        {{"game", "--join", "castle.example"}, N::kJoin, "castle.example", d, 2, ""},
        {{"game", "--join", "192.168.1.20:7000"}, N::kJoin, "192.168.1.20", 7000, 2, ""},
        {{"game", "--join=[::1]:7001"}, N::kJoin, "::1", 7001, 2, ""},
        {{"game", "--join", "[2001:db8::5]"}, N::kJoin, "2001:db8::5", d, 2, ""},
        {{"game", "--join", "fe80::1"}, N::kJoin, "fe80::1", d, 2, ""},
        {{"game", "--join", "lan-box", "--input-delay", "0"}, N::kJoin, "lan-box", d, 0, ""},
        {{"game", "--host", "--input-delay=8"}, N::kHost, "", d, 8, ""},
        {{"game", "--host", "0"}, N::kHost, "", d, 2, "'0' is no UDP port (1-65535)"},
        {{"game", "--host", "65536"}, N::kHost, "", d, 2, "'65536' is no UDP port (1-65535)"},
        {{"game", "--host", "port"}, N::kHost, "", d, 2, "'port' is no UDP port (1-65535)"},
        {{"game", "--join"}, N::kNone, "", d, 2, "option --join needs the host's name or address"},
        {{"game", "--join", "box:"}, N::kJoin, "box", d, 2, "':' is no UDP port (1-65535)"},
        {{"game", "--join", ":7000"}, N::kJoin, "", d, 2, "option --join needs the host's name or address"},
        {{"game", "--join", "[::1"}, N::kJoin, "", d, 2, "'[::1' is no address: write [ADDRESS]:PORT"},
        {{"game", "--join", "[::1]x"}, N::kJoin, "", d, 2, "'[::1]x' is no address: write [ADDRESS]:PORT"},
        {{"game", "--host", "--join", "box"}, N::kJoin, "box", d, 2, "a machine either hosts or joins, not both"},
        {{"game", "--watch", "castle.example:7000"}, N::kWatch, "castle.example", 7000, 2, ""},
        {{"game", "--watch"}, N::kNone, "", d, 2, "option --watch needs the host's name or address"},
        {{"game", "--watch", ":7000"}, N::kWatch, "", d, 2, "option --watch needs the host's name or address"},
        {{"game", "--join", "box", "--watch", "box"}, N::kWatch, "box", d, 2,
         "a machine that watches a network game neither hosts nor joins one"},
        {{"game", "--watch", "box", "--host"}, N::kHost, "box", d, 2,
         "a machine that watches a network game neither hosts nor joins one"},
        {{"game", "--host", "--host"}, N::kHost, "", d, 2, "option --host is given twice"},
        {{"game", "--host", "--replay", "a.replay"}, N::kHost, "", d, 2,
         "a recorded game is played back alone, not in a network game"},
        {{"game", "--input-delay", "9"}, N::kNone, "", d, 2, "option --input-delay needs 0 to 8 steps, not '9'"},
        {{"game", "--hostile"}, N::kNone, "", d, 2, "unknown option: --hostile"},
    };
    for (const NetworkLine& l : lines) {
        // The whole command line goes into the trace, since many rows share their first words and
        // the failing one could not be told otherwise.
        std::string line;
        for (const char* arg : l.argv) line += std::string(arg) + " ";
        SCOPED_TRACE(line);
        const Options options = Options::parse(static_cast<int>(l.argv.size()), l.argv.data());
        EXPECT_EQ(options.error, l.error);
        // A refused line is judged by its message alone.
        if (!options.error.empty()) continue;
        EXPECT_EQ(options.network, l.network);
        EXPECT_EQ(options.joinHost, l.host);
        EXPECT_EQ(options.port, l.port);
        EXPECT_EQ(options.inputDelay, l.delay);
    }
}

// The port is opened by default. --no-open-port turns that off even when it stands before --host,
// and it takes no value, so 5000 still goes to --host.
TEST(NetworkOptions, TheRouterIsAskedToOpenTheHostsPortUnlessTheOptionSaysNo) {
    const char* hosting[] = {"game", "--host"};
    // parse takes the count apart from the array, so the number has to change along with the
    // words.
    EXPECT_TRUE(Options::parse(2, hosting).openPort);
    const char* closed[] = {"game", "--no-open-port", "--host", "5000"};
    const Options options = Options::parse(4, closed);
    EXPECT_EQ(options.error, "");
    EXPECT_FALSE(options.openPort);
    EXPECT_EQ(options.port, 5000);
}

TEST(NetworkOptions, TheHelpListsThem) {
    const std::string help = Options::usage("game");
    // Each name whole, with a space before what it does.
    for (const char* option : {"--host [PORT] ", "--join HOST[:PORT] [CODE] ", "--watch HOST[:PORT] [CODE] ",
                               "--input-delay STEPS ", "--no-open-port ", "24642"})
        EXPECT_NE(help.find(option), std::string::npos) << option;
}

// Both edges are tried: 60 is accepted, 0 and 61 are refused. The depth is 0 when the option is
// absent, so 0 could not be told from no sync test at all. A replay may be combined with it,
// hosting may not.
TEST(SyncTestOption, TakesADepthOfOneToSixtyStepsAndNeverANetworkGame) {
    struct Line {
        std::vector<const char*> argv;
        int depth;
        const char* error;
    };
    const Line lines[] = {
        {{"game"}, 0, ""},
        {{"game", "--sync-test", "7"}, 7, ""},
        {{"game", "--sync-test=60", "--replay", "a.replay"}, 60, ""},
        {{"game", "--sync-test", "0"}, 0, "option --sync-test needs 1 to 60 steps, not '0'"},
        {{"game", "--sync-test", "61"}, 0, "option --sync-test needs 1 to 60 steps, not '61'"},
        {{"game", "--sync-test"}, 0, "option --sync-test needs a number of steps"},
        {{"game", "--host", "--sync-test", "4"}, 0, "a sync test plays here alone, not in a network game"},
    };
    for (const Line& l : lines) {
        // The first row holds nothing but the program's name, so there is no argument to show.
        SCOPED_TRACE(l.argv.size() > 1 ? l.argv[1] : "none");
        const Options options = Options::parse(static_cast<int>(l.argv.size()), l.argv.data());
        EXPECT_EQ(options.error, l.error);
        if (options.error.empty()) {
            EXPECT_EQ(options.syncTest, l.depth);
        }
    }
    EXPECT_NE(Options::usage("game").find("--sync-test STEPS"), std::string::npos);
}

// Heroes count from 1 on the command line but from 0 in computerHero: computer:1 gives 0 and
// computer:2 gives 1. Without a number, or without the option, it stays at 1, the second hero.
TEST(PartnerOption, NamesAPlayerOrTheComputerAndTheHeroItSteers) {
    using P = Options::Partner;
    struct Line {
        std::vector<const char*> argv;
        P partner;
        int hero;
        const char* error;
    };
    // In a network game only the computer is refused as partner; `player` goes together with
    // --join. The clash is found both with --partner ahead of the other option, as with --host,
    // and behind it, as with --replay.
    const Line lines[] = {
        {{"game"}, P::kAsSet, 1, ""},
        {{"game", "--partner", "computer"}, P::kComputer, 1, ""},
        {{"game", "--partner=computer:1"}, P::kComputer, 0, ""},
        {{"game", "--partner", "computer:2"}, P::kComputer, 1, ""},
        {{"game", "--partner", "player"}, P::kPlayer, 1, ""},
        {{"game", "--partner", "computer:3"}, P::kAsSet, 1,
         "option --partner takes player, computer, computer:1 or computer:2, not 'computer:3'"},
        {{"game", "--partner"}, P::kAsSet, 1, "option --partner needs player or computer"},
        {{"game", "--partner", "computer", "--host"}, P::kAsSet, 1,
         "the computer partners a player at one machine, not in a network game"},
        {{"game", "--partner", "player", "--join", "here"}, P::kPlayer, 1, ""},
        {{"game", "--replay", "a.replay", "--partner", "computer"}, P::kAsSet, 1,
         "a recorded game is played back as it was played, without a partner of its own"},
    };
    for (const Line& l : lines) {
        // The third word is the one that tells most rows apart; the row without options has none.
        SCOPED_TRACE(l.argv.size() > 2 ? l.argv[2] : "none");
        const Options options = Options::parse(static_cast<int>(l.argv.size()), l.argv.data());
        EXPECT_EQ(options.error, l.error);
        if (options.error.empty()) {
            EXPECT_EQ(options.partner, l.partner);
            EXPECT_EQ(options.computerHero, l.hero);
        }
    }
    EXPECT_NE(Options::usage("game").find("--partner WHO"), std::string::npos);
}

TEST(SeedOption, TakesAnyThirtyTwoBitSeedForNewGamesOnly) {
    struct Line {
        std::vector<const char*> argv;
        unsigned seed;
        const char* error;
    };
    // The largest seed is 2^32 - 1. One more is refused rather than wrapped round to 0, and "12x"
    // is refused whole rather than read as 12. A valid seed is still turned down beside --host or
    // --replay, because those games get theirs elsewhere.
    const Line lines[] = {
        {{"game", "--seed", "0"}, 0, ""},
        {{"game", "--seed=4294967295"}, 4294967295u, ""},
        {{"game", "--seed", "4294967296"}, 0, "option --seed needs a seed of 0 to 4294967295, not '4294967296'"},
        {{"game", "--seed", "-1"}, 0, "option --seed needs a seed of 0 to 4294967295, not '-1'"},
        {{"game", "--seed", "12x"}, 0, "option --seed needs a seed of 0 to 4294967295, not '12x'"},
        {{"game", "--seed"}, 0, "option --seed needs a seed"},
        {{"game", "--seed", "7", "--host"}, 0, "a network game's seed comes from the host's clock, not from --seed"},
        {{"game", "--replay", "a.replay", "--seed", "7"}, 0,
         "a recorded game keeps its own seed: --seed goes with a new game"},
    };
    for (const Line& l : lines) {
        SCOPED_TRACE(l.argv.back());
        const Options options = Options::parse(static_cast<int>(l.argv.size()), l.argv.data());
        EXPECT_EQ(options.error, l.error);
        if (options.error.empty()) {
            // Every accepted row names a seed, so this holds for all of them. The flag is needed
            // because 0 is itself a valid seed and cannot stand for none.
            EXPECT_TRUE(options.seedGiven);
            EXPECT_EQ(options.seed, l.seed);
        }
    }
    // The temporary vector lives until the end of the whole expression, so its array is still
    // there while parse reads it.
    EXPECT_FALSE(Options::parse(1, std::vector<const char*>{"game"}.data()).seedGiven);
}

// A value the program did not make is shown escaped and cut, whichever option it came
// with; an empty one is refused as a missing one.
TEST(OptionValues, AreQuotedPrintableAndShortAndNeverEmpty) {
    // The rows keep pointers into this string, so it has to be declared before them and outlive
    // them.
    const std::string longValue(100000, '7');
    // A long value keeps its first 40 characters, and three dots mark the cut.
    const std::string cut = std::string(40, '7') + "...";
    struct Line {
        std::vector<const char*> argv;
        // A std::string here, unlike in the other tables, because some of the messages are put
        // together from `cut`.
        std::string error;
    };
    // A control byte is shown as a backslash, an x and two upper-case hex digits: the byte 0x1B
    // becomes the four printable characters \x1B, written with a doubled backslash in the expected
    // text. In the input a hex escape swallows every hex digit after it, so take care when
    // changing the character that follows one. The escaping is tried on a port, an address and a
    // number, since each has its own message.
    const Line lines[] = {
        {{"game", "--input-delay", "\x1b]0;owned\x07"}, "option --input-delay needs 0 to 8 steps, not '\\x1B]0;owned\\x07'"},
        {{"game", "--input-delay", longValue.c_str()}, "option --input-delay needs 0 to 8 steps, not '" + cut + "'"},
        {{"game", "--host", "\x1b[2J"}, "'\\x1B[2J' is no UDP port (1-65535)"},
        {{"game", "--host", longValue.c_str()}, "'" + cut + "' is no UDP port (1-65535)"},
        {{"game", "--join", "box:\x1b[2J"}, "'\\x1B[2J' is no UDP port (1-65535)"},
        {{"game", "--join", "[::1]\x1b[2J"}, "'[::1]\\x1B[2J' is no address: write [ADDRESS]:PORT"},
        {{"game", "--replay", ""}, "option --replay needs a file name"},
        {{"game", "--replay="}, "option --replay needs a file name"},
        {{"game", "--record", ""}, "option --record needs a file name"},
        {{"game", "--input-delay="}, "option --input-delay needs a number of steps"},
    };
    for (const Line& l : lines) {
        // The value is cut to 20 characters here, or a failing row would print all 100000.
        SCOPED_TRACE(std::string(l.argv[1]) + " " + (l.argv.size() > 2 ? std::string(l.argv[2]).substr(0, 20) : ""));
        const Options options = Options::parse(static_cast<int>(l.argv.size()), l.argv.data());
        EXPECT_EQ(options.error, l.error);
    }
}

}  // namespace
