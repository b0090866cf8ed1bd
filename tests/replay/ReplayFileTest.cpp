// The replay file: what is written reads back the same, and whatever else a file
// holds is refused with a reason, never taken half-read.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include "replay/Replay.h"
#include "replay/ReplayRecorder.h"

namespace {

const std::string kHeader = "deep-dungeon-loot-replay 1\nseed 4242\nclasses 2 0\n";

// The values sit where a careless format would lose them: a seed above 2147483647, the largest
// signed 32-bit number, two inputs on the same step, and a health below zero. The end step, 5401,
// lies past the last input at 5399, since an end before an input is refused.
Replay sample() {
    Replay replay;
    replay.seed = 4000000000u;
    replay.classes[0] = 1;
    replay.classes[1] = 2;
    replay.inputs = {{0, 0, UP_PRESSED}, {0, 1, ITEM2_PRESSED}, {17, 1, ATTACK_PRESSED}, {5399, 0, RIGHT_RELEASED}};
    replay.end.step = 5401;
    replay.end.how = Replay::kFell;
    replay.end.gold[0] = 12;
    replay.end.gold[1] = 0;
    replay.end.health[0] = -3;
    replay.end.health[1] = 150;
    return replay;
}

// A fresh folder for one test. The destructor removes it even when a failed ASSERT returns from
// the test early.
class Folder {
public:
    Folder() {
        // mkdtemp writes the final name over the X's, so this must be a writable array, not a
        // pointer to a literal.
        char pattern[] = "/tmp/replay-file-XXXXXX";
        if (mkdtemp(pattern)) path = pattern;
    }
    ~Folder() {
        // The tests leave files inside, and rmdir would refuse a folder that is not empty.
        const std::string command = "rm -rf '" + path + "'";
        if (std::system(command.c_str()) != 0) {
        }
    }
    // Each name is followed by a space, so a single file gives "game.replay ". Names come in
    // readdir's order, which is not sorted: compare the whole string only where one file is
    // expected.
    std::string listing() const {
        std::string names;
        if (DIR* dir = opendir(path.c_str())) {
            while (const dirent* entry = readdir(dir))
                if (entry->d_name[0] != '.') names += std::string(entry->d_name) + " ";
            closedir(dir);
        }
        return names;
    }
    std::string path;
};

// Binary mode keeps every byte as written. A file that cannot be opened gives an empty string,
// which the last test relies on to notice a file never written.
std::string read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(ReplayFile, WrittenTextReadsBackTheSameGame) {
    const Replay written = sample();
    Replay read;
    std::string why;
    ASSERT_TRUE(Replay::parse(written.text(), read, why)) << why << "\n" << written.text();
    EXPECT_EQ(read.seed, written.seed);
    EXPECT_EQ(read.classes[0], 1);
    EXPECT_EQ(read.classes[1], 2);
    EXPECT_EQ(read.inputs, written.inputs);
    EXPECT_EQ(read.end, written.end);
    EXPECT_EQ(read.text(), written.text());
}

// Spelled out in full because the round trip above would still pass if writing and reading changed
// together. Heroes count from 0 in memory and from 1 in the file: {17, 1, ATTACK_PRESSED} becomes
// "17 2 8". The end line holds the step, the ending, both heroes' gold, then both heroes' health.
TEST(ReplayFile, LayoutIsOneLinePerRecord) {
    EXPECT_EQ(sample().text(),
              "deep-dungeon-loot-replay 1\n"
              "seed 4000000000\n"
              "classes 1 2\n"
              "0 1 0\n"
              "0 2 12\n"
              "17 2 8\n"
              "5399 1 7\n"
              "end 5401 fell 12 0 -3 150\n");
}

TEST(ReplayFile, GameWithoutInputsAndLeftAtOnceReads) {
    Replay read;
    std::string why;
    ASSERT_TRUE(Replay::parse(kHeader + "end 0 left 0 0 100 80\n", read, why)) << why;
    EXPECT_TRUE(read.inputs.empty());
    EXPECT_EQ(read.end.how, Replay::kLeft);
    EXPECT_EQ(read.seed, 4242u);
}

// The text is a std::string because one case holds zero bytes, where a C string would end.
struct Refused {
    const char* what;
    std::string text;
    // A part of the reason given.
    const char* reason;
};

void PrintTo(const Refused& r, std::ostream* os) { *os << r.what; }

class RefusedFile : public testing::TestWithParam<Refused> {};

TEST_P(RefusedFile, GivesItsReason) {
    Replay read;
    std::string why;
    EXPECT_FALSE(Replay::parse(GetParam().text, read, why));
    EXPECT_NE(why.find(GetParam().reason), std::string::npos) << why;
    // The reason must stay on one line even when the refused text holds line breaks.
    EXPECT_EQ(why.find('\n'), std::string::npos) << "one line";
}

// A valid ending, so that a case using it is refused for its own fault alone. Its step 100 is also
// what makes an input at step 200 come too late.
const std::string kEnd = "end 100 clock 1 2 3 4\n";

// A file cut between lines is "cut short", one cut within a line is "damaged" at that line.
// Numbers sit just past their limits: seed 4294967296 is one more than 32 bits hold, and input
// code 13 follows 12, the last one used. A version too big for 32 bits must still read as newer,
// not as damaged. The binary case gives its length, 10, or the string would stop before its two
// zero bytes.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedFile,
    testing::Values(
        Refused{"empty", "", "not a replay"},
        Refused{"foreign text", "ROB MIA 0 2 50\n", "not a replay"},
        Refused{"foreign binary", std::string("\x89PNG\r\n\x1a\n\0\0", 10), "not a replay"},
        Refused{"magic without version", "deep-dungeon-loot-replay\n", "not a replay"},
        Refused{"version not a number", "deep-dungeon-loot-replay one\n", "damaged"},
        Refused{"version zero", "deep-dungeon-loot-replay 0\nseed 1\nclasses 0 1\n" + kEnd, "damaged"},
        Refused{"newer version", "deep-dungeon-loot-replay 2\nseed 1\nwhatever comes next\n", "newer version"},
        Refused{"far newer version", "deep-dungeon-loot-replay 99999999999\n", "newer version"},
        Refused{"header only", "deep-dungeon-loot-replay 1\n", "cut short"},
        Refused{"no classes", "deep-dungeon-loot-replay 1\nseed 5\n", "cut short"},
        Refused{"no end", kHeader + "1 1 0\n2 1 1\n", "cut short"},
        Refused{"cut inside the end line", kHeader + "1 1 0\nend 100 clo", "damaged at line 5"},
        Refused{"cut inside an input", kHeader + "1 1 0\n2 1", "damaged at line 5"},
        Refused{"seed out of range", "deep-dungeon-loot-replay 1\nseed 4294967296\nclasses 0 1\n" + kEnd,
                "damaged at line 2"},
        Refused{"seed negative", "deep-dungeon-loot-replay 1\nseed -1\nclasses 0 1\n" + kEnd, "damaged at line 2"},
        Refused{"same class twice", "deep-dungeon-loot-replay 1\nseed 1\nclasses 1 1\n" + kEnd, "damaged at line 3"},
        Refused{"unknown class", "deep-dungeon-loot-replay 1\nseed 1\nclasses 0 3\n" + kEnd, "damaged at line 3"},
        Refused{"third hero", kHeader + "1 3 0\n" + kEnd, "damaged at line 4"},
        Refused{"unassigned input code", kHeader + "1 1 9\n" + kEnd, "damaged at line 4"},
        Refused{"input code past the last", kHeader + "1 1 13\n" + kEnd, "damaged at line 4"},
        Refused{"steps going back", kHeader + "8 1 0\n7 1 1\n" + kEnd, "damaged at line 5"},
        Refused{"negative step", kHeader + "-1 1 0\n" + kEnd, "damaged at line 4"},
        Refused{"huge step", kHeader + "99999999999999999999 1 0\n" + kEnd, "damaged at line 4"},
        Refused{"end before the last input", kHeader + "200 1 0\n" + kEnd, "damaged at line 5"},
        Refused{"unknown ending", kHeader + "end 100 won 1 2 3 4\n", "damaged at line 4"},
        Refused{"negative gold", kHeader + "end 100 clock -1 2 3 4\n", "damaged at line 4"},
        Refused{"double space", kHeader + "1  1 0\n" + kEnd, "damaged at line 4"},
        Refused{"trailing space", kHeader + "1 1 0 \n" + kEnd, "damaged at line 4"},
        Refused{"a carriage return inside a line", kHeader + "1 1\r0\n" + kEnd, "damaged at line 4"},
        Refused{"line after the end", kHeader + kEnd + "1 1 0\n", "damaged at line 5"},
        Refused{"blank line after the end", kHeader + kEnd + "\n", "damaged at line 5"},
        Refused{"endless line", kHeader + std::string(100000, '7'), "too long"}));

TEST(ReplayFile, SaveReplacesTheFileWholeAndLeavesNoTemporaryBehind) {
    Folder folder;
    const std::string path = folder.path + "/game.replay";
    // The unnamed stream closes at the end of this statement, so the old text is on disk before
    // save runs.
    std::ofstream(path) << "an older game\n";
    std::string why;
    ASSERT_TRUE(sample().save(path, why)) << why;
    EXPECT_EQ(read(path), sample().text());
    EXPECT_EQ(folder.listing(), "game.replay ");

    Replay loaded;
    ASSERT_TRUE(Replay::load(path, loaded, why)) << why;
    EXPECT_EQ(loaded.end, sample().end);
}

TEST(ReplayFile, FilesThatCannotBeReadNameThemselves) {
    Folder folder;
    Replay loaded;
    std::string why;
    EXPECT_FALSE(Replay::load(folder.path + "/missing.replay", loaded, why));
    EXPECT_NE(why.find("missing.replay: No such file"), std::string::npos) << why;
    // A folder in place of a file must fail too; only its path is expected in the reason, not the
    // wording.
    EXPECT_FALSE(Replay::load(folder.path, loaded, why));
    EXPECT_NE(why.find(folder.path), std::string::npos) << why;

    const std::string damaged = folder.path + "/damaged.replay";
    std::ofstream(damaged) << kHeader << "1 1 0\n";
    EXPECT_FALSE(Replay::load(damaged, loaded, why));
    // The whole message is compared: the path, a colon, then the parser's own reason.
    EXPECT_EQ(why, damaged + ": cut short: it has no end line");
}

TEST(ReplayRecorder, WritesEachGameKeptToEveryFile) {
    Folder folder;
    const std::string last = folder.path + "/last.replay";
    const std::string chosen = folder.path + "/chosen.replay";
    ReplayRecorder recorder({last, chosen});
    Replay game;
    game.seed = 7;
    game.classes[0] = 0;
    game.classes[1] = 2;
    game.inputs.push_back({3, 1, DOWN_PRESSED});
    game.end.step = 9;
    game.end.how = Replay::kLeft;
    recorder.keep(game);
    // Gold and health were never set above, so the zeros here also pin what a new Replay starts
    // with.
    const std::string expected = "deep-dungeon-loot-replay 1\nseed 7\nclasses 0 2\n3 2 2\nend 9 left 0 0 0 0\n";
    EXPECT_EQ(read(last), expected);
    EXPECT_EQ(read(chosen), expected);
    EXPECT_EQ(recorder.replay().text(), expected);
}

TEST(ReplayRecorder, AFileThatCannotBeWrittenIsReportedAndTheOthersAreStillWritten) {
    Folder folder;
    const std::string last = folder.path + "/last.replay";
    // The bad path comes first: a recorder that gave up at its first failure would never reach the
    // good one.
    ReplayRecorder recorder({folder.path + "/no/such/folder/game.replay", last});
    testing::internal::CaptureStderr();
    recorder.keep(Replay());
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("no/such/folder/game.replay"), std::string::npos) << errors;
    // One line for the one file that failed, and nothing about the other.
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1);
    EXPECT_NE(read(last), "");
}

}  // namespace
