/*
 * Runs the two built programs as separate processes and judges them from outside, by their window,
 * exit status and printed output. The window tests start them through GameProcess on a fresh
 * Desktop, while runWith() uses the shell for command lines that should end by themselves. The
 * tests run once for each entry of kPrograms, whose name also goes into the expected usage,
 * version and error texts.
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

struct Program {
    const char* name;
    const char* path;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Program;
// failures then show the name instead of raw bytes.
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
    EXPECT_GT(shot.litShare(0, 0, 1280, 720), 0.01);
    game.closeWindow();
    EXPECT_EQ(game.waitForExit(), 0) << game.errors();
}

TEST_P(EachProgram, PlaysSilentlyWithoutASoundDevice) {
    Desktop desktop;
    ASSERT_TRUE(desktop.ok());
    // The options are filled by position, so reordering their members would change what these
    // flags switch.
    GameProcess game(desktop, {GetParam().path, true, false});
    ASSERT_TRUE(game.waitForWindow()) << game.errors();
    sleepFor(2.5);
    EXPECT_GT(game.screenshot().litShare(0, 0, 1280, 720), 0.01);
    game.closeWindow();
    EXPECT_EQ(game.waitForExit(), 0) << game.errors();
    // Only the program's own message shows that opening the audio failed. The skip comes after the
    // window and exit checks, so a failure there still counts.
    if (game.errors().find("failed to initialize the audio!") == std::string::npos)
        GTEST_SKIP() << "this machine has a sound device the program could open";
    EXPECT_NE(game.errors().find("failed to reserve samples for audio!"), std::string::npos);
}

TEST_P(EachProgram, ReportsAndFailsWithoutADisplay) {
    Desktop desktop;
    ASSERT_TRUE(desktop.ok());
    GameProcess game(desktop, {GetParam().path, true, true, false});
    // No wait for a window here: the program has to give up by itself.
    EXPECT_NE(game.waitForExit(), 0);
    EXPECT_NE(game.errors().find("failed to create display!\n"), std::string::npos) << game.errors();
}

// A status of -1 means that the program did not exit normally or was never started.
struct Answer {
    int status;
    std::string out;
    std::string err;
};

// Runs the program with a command line and collects what it printed on each stream.
Answer runWith(const std::string& program, const std::string& args) {
    Answer answer{-1, "", ""};
    // mkdtemp() writes the unique name over the X's, hence a writable array; runs side by side get
    // separate directories.
    char dir[] = "/tmp/dungeon-cli-XXXXXX";
    if (!mkdtemp(dir)) return answer;
    const std::string out = std::string(dir) + "/out", err = std::string(dir) + "/err";
    // The shell splits the unquoted args at spaces, so "--fullscreen --bogus" arrives as two
    // options. system() returns a wait status, which holds an exit code only if the program exited
    // normally.
    const int status = std::system((program + " " + args + " >" + out + " 2>" + err).c_str());
    answer.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream outFile(out), errFile(err);
    answer.out.assign(std::istreambuf_iterator<char>(outFile), std::istreambuf_iterator<char>());
    answer.err.assign(std::istreambuf_iterator<char>(errFile), std::istreambuf_iterator<char>());
    if (std::system(("rm -rf " + std::string(dir)).c_str()) != 0) ADD_FAILURE() << "cannot remove " << dir;
    return answer;
}

// compare() clamps the length to the text, so a text shorter than the start is simply unequal.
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
    // Skips the name and the space after it, leaving "1.2\n" of "dungeon-cabinet 1.2\n". The min()
    // keeps substr() from throwing when the output is shorter than that.
    const std::string number = version.out.substr(std::min(version.out.size(), name.size() + 1));
    // The first character that is neither digit nor dot must be the last one, the newline, which
    // rules out a second line: in "1.2\n" it is at 3, size 4 minus 1.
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
        // An exact match: the complaint comes first, then the whole usage text, all on the error
        // stream.
        EXPECT_EQ(answer.err, r.firstLine + help.out) << r.args;
    }
}

// GoogleTest accepts only letters, digits and underscores in these suffixes, and they must be
// unique, so a new entry's name has to keep to that.
INSTANTIATE_TEST_SUITE_P(Programs, EachProgram, testing::ValuesIn(kPrograms),
                         [](const testing::TestParamInfo<Program>& info) { return std::string(info.param.name); });

}  // namespace
