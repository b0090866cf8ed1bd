/*
 * Runs the two built programs from outside and checks what a user or a shell would see: a lit
 * window, an exit status and the text on the output streams. The window, sound and display tests
 * start the program through a GameProcess on a Desktop of their own; the command-line tests go
 * through runWith, which hands a shell command to the system and returns an Answer. The test
 * bodies are written once and run for both entries of kPrograms, which they reach through
 * GetParam.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "Desktop.h"

namespace {

// The name has three uses: the suffix of the gtest case, part of the screenshot's file name, and,
// after "dungeon-", the program name expected in usage, version and error texts.
struct Program {
    const char* name;
    const char* path;
};

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of Program;
// without it a failing case would show the struct's raw bytes.
void PrintTo(const Program& p, std::ostream* os) { *os << p.name; }

const Program kPrograms[] = {{"keyboard", KEYBOARD_PROGRAM}, {"cabinet", CABINET_PROGRAM}};

class EachProgram : public testing::TestWithParam<Program> {};

TEST_P(EachProgram, OpensItsWindowDrawsAndEndsOnTheCloseButton) {
    Desktop desktop;
    ASSERT_TRUE(desktop.ok());
    GameProcess game(desktop, {GetParam().path});
    ASSERT_TRUE(game.waitForWindow()) << game.errors();
    // The title fades in over a second; by then the screen is drawn.
    sleepFor(2.5);
    const Screenshot shot = game.screenshot();
    shot.save(std::string("window-") + GetParam().name);
    // One percent of the 1280 x 720 pixels is about 9,200, so an all-black window fails while a
    // mostly dark title still passes.
    EXPECT_GT(shot.litShare(0, 0, 1280, 720), 0.01);
    game.closeWindow();
    EXPECT_EQ(game.waitForExit(), 0) << game.errors();
}

TEST_P(EachProgram, PlaysSilentlyWithoutASoundDevice) {
    Desktop desktop;
    ASSERT_TRUE(desktop.ok());
    GameProcess game(desktop, {GetParam().path, true, false});
    ASSERT_TRUE(game.waitForWindow()) << game.errors();
    sleepFor(2.5);
    EXPECT_GT(game.screenshot().litShare(0, 0, 1280, 720), 0.01);
    game.closeWindow();
    EXPECT_EQ(game.waitForExit(), 0) << game.errors();
    // Asked last, so a machine with sound still checks the window, the picture and the exit status
    // before the case counts as skipped.
    if (game.errors().find("failed to initialize the audio!") == std::string::npos)
        GTEST_SKIP() << "this machine has a sound device the program could open";
    EXPECT_NE(game.errors().find("failed to reserve samples for audio!"), std::string::npos);
}

TEST_P(EachProgram, ReportsAndFailsWithoutADisplay) {
    Desktop desktop;
    ASSERT_TRUE(desktop.ok());
    GameProcess game(desktop, {GetParam().path, true, true, false});
    // The program has to end by itself here: nothing closes a window or sends a signal first.
    EXPECT_NE(game.waitForExit(), 0);
    EXPECT_NE(game.errors().find("failed to create display!\n"), std::string::npos) << game.errors();
}

struct Answer {
    int status;
    std::string out;
    std::string err;
};

// Runs the program with a command line and collects what it printed on each stream.
Answer runWith(const std::string& program, const std::string& args) {
    // A status of -1 stays when no folder could be made, and is also set when the shell did not
    // exit normally, so it never equals the 0, 1 or 2 the tests expect.
    Answer answer{-1, "", ""};
    char dir[] = "/tmp/dungeon-cli-XXXXXX";
    if (!mkdtemp(dir)) return answer;
    const std::string out = std::string(dir) + "/out", err = std::string(dir) + "/err";
    // Nothing is quoted, so the shell interprets both strings: args may hold quotes and
    // substitutions, and program may be a chain such as "cd ... && ...", whose last command alone
    // gets the redirections. The output paths are absolute, so a cd does not move them.
    const int status = std::system((program + " " + args + " >" + out + " 2>" + err).c_str());
    answer.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream outFile(out), errFile(err);
    answer.out.assign(std::istreambuf_iterator<char>(outFile), std::istreambuf_iterator<char>());
    answer.err.assign(std::istreambuf_iterator<char>(errFile), std::istreambuf_iterator<char>());
    if (std::system(("rm -rf " + std::string(dir)).c_str()) != 0) ADD_FAILURE() << "cannot remove " << dir;
    return answer;
}

// A text shorter than start compares unequal instead of throwing.
bool startsWith(const std::string& text, const std::string& start) { return text.compare(0, start.size(), start) == 0; }

// Options that end the program before it opens anything; a refused command line shows
// the same usage as --help, which lists every option.
TEST_P(EachProgram, AnswersHelpAndVersionAndRefusesUnknownOptions) {
    const std::string name = std::string("dungeon-") + GetParam().name;
    const Answer help = runWith(GetParam().path, "--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.err, "");
    EXPECT_TRUE(startsWith(help.out, "Usage: " + name + " [OPTION]...\n")) << help.out;
    for (const char* option : {"-h, --help", "--version", "--fullscreen", "--replay FILE", "--record FILE", "--set KEY=VALUE"})
        EXPECT_NE(help.out.find(option), std::string::npos) << option << " missing from\n" << help.out;
    const Answer shortHelp = runWith(GetParam().path, "-h");
    EXPECT_EQ(shortHelp.status, 0);
    EXPECT_EQ(shortHelp.out, help.out);

    const Answer version = runWith(GetParam().path, "--version");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.err, "");
    // The clamp keeps substr from throwing when the output is shorter than the name. For
    // "dungeon-keyboard 1.2\n" the number starts at 17 and is "1.2\n": its first character that is
    // no digit or dot is at 3, the last place, so nothing may follow the newline.
    const std::string number = version.out.substr(std::min(version.out.size(), name.size() + 1));
    EXPECT_TRUE(startsWith(version.out, name + " ") && !number.empty() && number.back() == '\n' &&
                number.find_first_not_of("0123456789.") == number.size() - 1)
        << version.out;

    struct Refused {
        const char* args;
        std::string firstLine;
    } refused[] = {
        {"--fullscreen --bogus", name + ": unknown option: --bogus\n"},
        {"--record", name + ": option --record needs a file name\n"},
    };
    for (const Refused& r : refused) {
        const Answer answer = runWith(GetParam().path, r.args);
        EXPECT_EQ(answer.status, 2) << r.args;
        EXPECT_EQ(answer.out, "") << r.args;
        EXPECT_EQ(answer.err, r.firstLine + help.out) << r.args;
    }
}

// A file that cannot be opened reads as "", the same as an empty one.
std::string contentsOf(const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// --set takes all its changes or none, and needs only a settings folder: it runs from a
// folder without the game's data as well.
TEST_P(EachProgram, SetWritesEveryChangeOrNoneAndNeedsNoData) {
    char dir[] = "/tmp/dungeon-set-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string folder = dir;
    const std::string file = folder + "/deep-dungeon-loot/settings.cfg";
    // The variable is set for the program alone, after the cd. A relative program path would be
    // looked up in the new folder, so the path must be absolute.
    const std::string program = "cd " + folder + " && XDG_CONFIG_HOME=" + folder + " " + GetParam().path;

    // The valid change comes first, so writing changes one by one would leave music_volume in the
    // file. Both bad ones must be reported from the same run.
    const Answer refused = runWith(program, "--set music_volume=1 --set bogus=2 --set effects_volume=500");
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("unknown setting 'bogus'; the settings are fullscreen, music_volume"), std::string::npos)
        << refused.err;
    EXPECT_NE(refused.err.find("effects_volume = 500 is out of range"), std::string::npos) << refused.err;
    EXPECT_EQ(contentsOf(file), "") << "nothing is written while a change is refused";

    const Answer taken = runWith(program, "--set music_volume=1 --set effects_volume=50");
    EXPECT_EQ(taken.status, 0) << taken.err;
    EXPECT_EQ(taken.out, "settings saved in " + file + "\n");
    const std::string written = contentsOf(file);
    EXPECT_NE(written.find("music_volume=1"), std::string::npos) << written;
    EXPECT_NE(written.find("effects_volume=50"), std::string::npos) << written;
    EXPECT_EQ(std::system(("rm -rf " + folder).c_str()), 0);
}

// Values from the command line are quoted as everything else the program did not make.
TEST_P(EachProgram, RefusesEmptyAndUnprintableValuesInOneShortLine) {
    const std::string name = std::string("dungeon-") + GetParam().name;
    struct Refused {
        const char* args;
        std::string firstLine;
    } refused[] = {
        {"--replay ''", name + ": option --replay needs a file name\n"},
        {"--input-delay \"$(printf '\\033[2J')$(head -c 100000 /dev/zero | tr '\\0' 7)\"",
         name + ": option --input-delay needs 0 to 8 steps, not '\\x1B[2J" + std::string(36, '7') + "...'\n"},
    };
    for (const Refused& r : refused) {
        const Answer answer = runWith(GetParam().path, r.args);
        EXPECT_EQ(answer.status, 2) << r.args;
        EXPECT_TRUE(startsWith(answer.err, r.firstLine)) << answer.err.substr(0, 300);
    }
}

// gtest allows only letters, digits and underscores in these suffixes, so a new entry's name must
// keep to them and be unique.
INSTANTIATE_TEST_SUITE_P(Programs, EachProgram, testing::ValuesIn(kPrograms),
                         [](const testing::TestParamInfo<Program>& info) { return std::string(info.param.name); });

}  // namespace
