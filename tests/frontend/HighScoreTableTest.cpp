#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "FrontendRig.h"
#include "frontend/HighScoreTable.h"
#include "heroes/Player.h"

namespace {

const int W = Player::kWarrior;
const int M = Player::kMage;
const int R = Player::kRogue;

std::string describe(const std::vector<Score>& scores) {
    std::string all;
    for (const Score& s : scores)
        all += s.player1Name + " " + s.player2Name + " " + std::to_string(s.player1Class) + " " +
               std::to_string(s.player2Class) + " " + std::to_string(s.points) + "|";
    return all;
}

HighScoreTable openFrom(const std::string& contents) {
    TemporaryDirectory::write("highscores", contents);
    HighScoreTable table;
    table.open();
    return table;
}

struct OpenCase {
    const char* what;
    std::string file;
    std::string loaded;  // in-memory class codes
};

TEST(HighScoreTable, OpensTheFileAsFiveTokenEntriesUpToTheFirstBrokenOne) {
    const std::string sevenLines = "AAA BBB 0 0 70\nCCC DDD 0 1 60\nEEE FFF 0 2 50\nGGG HHH 1 0 40\n"
                                   "III JJJ 1 1 30\nKKK LLL 1 2 20\nMMM NNN 2 2 10\n";
    const OpenCase cases[] = {
        {"seven lines keep the first five", sevenLines,
         "AAA BBB 0 0 70|CCC DDD 0 2 60|EEE FFF 0 1 50|GGG HHH 2 0 40|III JJJ 2 2 30|"},
        {"a letter for points on line three", "AAA BBB 0 0 70\nCCC DDD 0 0 60\nEEE FFF 0 0 X\nGGG HHH 0 0 40\n",
         "AAA BBB 0 0 70|CCC DDD 0 0 60|"},
        {"class codes 1 1 are two Rogues", "ABC XYZ 1 1 5\n", "ABC XYZ 2 2 5|"},
        {"file codes swap Rogue and Mage", "ABC XYZ 0 2 57\n", "ABC XYZ 0 1 57|"},
        {"line breaks anywhere", "ABC\nXYZ 0\n2\n\n57 DEF\tGHI 1\r\n0 9", "ABC XYZ 0 1 57|DEF GHI 2 0 9|"},
        {"unknown class codes kept", "ABC XYZ 7 -1 57\n", "ABC XYZ 7 -1 57|"},
        {"names other than three capitals kept", "ab-c Q 0 0 3\n", "ab-c Q 0 0 3|"},
        {"an incomplete last entry is dropped", "ABC XYZ 0 2 57\nDEF GHI 1 0\n", "ABC XYZ 0 1 57|"},
        {"points overflowing an int stop the read", "ABC XYZ 0 2 57\nDEF GHI 1 0 99999999999\n", "ABC XYZ 0 1 57|"},
        {"a class code overflowing an int", "ABC XYZ 0 2 57\nDEF GHI 4294967296 0 1\n", "ABC XYZ 0 1 57|"},
        {"a number with trailing letters is no number", "ABC XYZ 0 2 57\nDEF GHI 1 0 12ab\n", "ABC XYZ 0 1 57|"},
        {"a lone sign is no number", "ABC XYZ 0 - 57\n", ""},
        {"negative points and signed codes read", "ABC XYZ +0 -0 -5\n", "ABC XYZ 0 0 -5|"},
        {"the largest int reads", "ABC XYZ 0 0 2147483647\n", "ABC XYZ 0 0 2147483647|"},
        {"an empty file", "", ""},
        {"only whitespace", " \n\t\n", ""},
    };
    for (const OpenCase& c : cases) {
        TemporaryDirectory dir;
        EXPECT_EQ(describe(openFrom(c.file).scores), c.loaded) << c.what;
    }
}

TEST(HighScoreTable, OpenReplacesWhatTheTableHeld) {
    TemporaryDirectory dir;
    HighScoreTable table = openFrom("ABC XYZ 0 2 57\n");
    TemporaryDirectory::write("highscores", "DEF GHI 0 0 3\n");
    table.open();
    EXPECT_EQ(describe(table.scores), "DEF GHI 0 0 3|");
}

TEST(HighScoreTable, MissingOrUnreadableFileGivesAnEmptyTable) {
    TemporaryDirectory dir;
    HighScoreTable table;
    table.scores.push_back(Score{1, 0, 0, "OLD", "OLD"});
    table.open();
    EXPECT_TRUE(table.scores.empty()) << "missing";

    table.scores.push_back(Score{1, 0, 0, "OLD", "OLD"});
    ASSERT_EQ(mkdir("highscores", 0700), 0);
    table.open();
    EXPECT_TRUE(table.scores.empty()) << "a directory in its place";
}

TEST(HighScoreTable, HugeTokensAreCutAndHugeFilesReadOnlyFiveEntries) {
    TemporaryDirectory dir;
    const std::string longName(HighScoreTable::kMaxFileBytes / 2, 'N');
    HighScoreTable table = openFrom(longName + " XYZ 0 2 57\n");
    ASSERT_EQ(table.scores.size(), 1u);
    EXPECT_EQ(table.scores[0].player1Name, std::string(HighScoreTable::kMaxTokenLength, 'N'));
    EXPECT_EQ(table.scores[0].points, 57);

    const std::string longNumber(5 * 1024 * 1024, '1');
    EXPECT_TRUE(openFrom("ABC XYZ 0 2 " + longNumber + "\n").scores.empty());
    // Leading zeros are not worth unbounded reading either.
    EXPECT_TRUE(openFrom("ABC XYZ 0 2 " + std::string(HighScoreTable::kMaxTokenLength + 1, '0') + "\n").scores.empty());

    std::string many;
    for (int i = 0; i < 100000; ++i) many += "ABC XYZ 0 2 " + std::to_string(100000 - i) + "\n";
    table = openFrom(many);
    EXPECT_EQ(describe(table.scores),
              "ABC XYZ 0 1 100000|ABC XYZ 0 1 99999|ABC XYZ 0 1 99998|ABC XYZ 0 1 99997|ABC XYZ 0 1 99996|");
}

TEST(HighScoreTable, SavesOneLinePerEntryInFileCodes) {
    TemporaryDirectory dir;
    HighScoreTable table;
    table.scores = {Score{57, W, M, "ABC", "XYZ"}, Score{40, R, R, "DEF", "GHI"}, Score{3, M, W, "JKL", "MNO"},
                    Score{2, 9, -4, "odd", "x"}};
    table.save();
    EXPECT_EQ(TemporaryDirectory::read("highscores"),
              "ABC XYZ 0 2 57\nDEF GHI 1 1 40\nJKL MNO 2 0 3\nodd x 9 -4 2\n");
    EXPECT_EQ(TemporaryDirectory::listing(), "highscores ") << "no temporary file left";

    table.scores.clear();
    table.save();
    EXPECT_EQ(TemporaryDirectory::read("highscores"), "");
}

TEST(HighScoreTable, SavingRightAfterOpeningWritesTheSameBytes) {
    const std::string files[] = {
        "ABC XYZ 0 2 57\nDEF GHI 1 1 40\nJKL MNO 2 0 3\n",
        "AAA BBB 7 -1 10\nCCC DDD 0 0 -3\n",
        "",
    };
    for (const std::string& file : files) {
        TemporaryDirectory dir;
        openFrom(file).save();
        EXPECT_EQ(TemporaryDirectory::read("highscores"), file);
    }
}

TEST(HighScoreTable, SavedFileKeepsTheOldPermissionsOrGetsTheUsualOnes) {
    TemporaryDirectory dir;
    HighScoreTable table;
    table.scores = {Score{57, W, M, "ABC", "XYZ"}};
    const mode_t oldMask = umask(022);
    table.save();
    umask(oldMask);
    struct stat info;
    ASSERT_EQ(stat("highscores", &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0644u) << "a new file";

    chmod("highscores", 0640);
    table.save();
    ASSERT_EQ(stat("highscores", &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u) << "an existing file";
}

const std::string kOldTable = "OLD OLD 0 0 50\nOLD OLD 0 0 40\n";

HighScoreTable newTable() {
    HighScoreTable table;
    table.scores = {Score{99, W, M, "NEW", "NEW"}, Score{98, W, M, "NEW", "NEW"}};
    return table;
}

TEST(HighScoreTable, WriteFailingHalfwayLeavesTheOldFileAndNoTemporary) {
    TemporaryDirectory dir;
    TemporaryDirectory::write("highscores", kOldTable);
    // Files may not grow past 10 bytes: the first line of the new table cannot be
    // written, whoever we run as.
    void (*oldHandler)(int) = signal(SIGXFSZ, SIG_IGN);
    struct rlimit old;
    getrlimit(RLIMIT_FSIZE, &old);
    struct rlimit small = old;
    small.rlim_cur = 10;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    newTable().save();
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(TemporaryDirectory::read("highscores"), kOldTable);
    EXPECT_EQ(TemporaryDirectory::listing(), "highscores ");
}

TEST(HighScoreTable, FileThatCannotBeReplacedLeavesNoTemporary) {
    TemporaryDirectory dir;
    ASSERT_EQ(mkdir("highscores", 0700), 0);
    newTable().save();
    struct stat info;
    ASSERT_EQ(stat("highscores", &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(TemporaryDirectory::listing(), "highscores ");
}

// Where the table stands on disk, as players and operators set it up. Each case is
// set up in its own folder and run in a child process, which may take its own
// mounts or become an ordinary user (the tests run as root, whom permissions do not stop).
struct DiskCase {
    const char* what;
    // Builds the case in the current folder; false when this machine cannot (no mounts).
    std::function<bool()> setUp;
    bool asPlayer;
    bool ownMounts;
    // The file the table should end up in.
    const char* look;
    std::string read;   // what open gives, in memory codes
    std::string after;  // what `look` holds after the save ("" when it is no regular file)
    // ./highscores, then what `look` is: "file 644", "link > file 644", "link > device", ...
    std::string shape;
    bool told;          // the save said on stderr that it failed
    std::string left;   // names with ".saving-" beside ./highscores and beside `look`
};

const std::string kNewText = "NEW NEW 0 2 99\nNEW NEW 0 2 98\n";
const std::string kOldRead = "OLD OLD 0 0 50|OLD OLD 0 0 40|";
constexpr uid_t kPlayer = 65534;  // nobody
constexpr double kCaseSeconds = 20.0;

std::string shapeOf(const char* path, bool follow) {
    struct stat info;
    if ((follow ? stat(path, &info) : lstat(path, &info)) != 0) return "none";
    if (S_ISLNK(info.st_mode)) return "link";
    if (S_ISFIFO(info.st_mode)) return "fifo";
    if (S_ISCHR(info.st_mode)) return "device";
    if (S_ISDIR(info.st_mode)) return "folder";
    char mode[8];
    std::snprintf(mode, sizeof mode, "%o", info.st_mode & 07777);
    return std::string("file ") + mode;
}

// At most a page of a regular file, without ever waiting on it.
std::string contentsOf(const char* path) {
    std::string text;
    const int fd = ::open(path, O_RDONLY | O_NONBLOCK);
    struct stat info;
    if (fd >= 0 && fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        char buffer[4096];
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got > 0) text.assign(buffer, static_cast<size_t>(got));
    }
    if (fd >= 0) close(fd);
    return text;
}

std::string temporariesIn(const std::string& folder) {
    std::vector<std::string> names;
    if (DIR* d = opendir(folder.c_str())) {
        while (dirent* e = readdir(d))
            if (std::string(e->d_name).find(".saving-") != std::string::npos) names.push_back(e->d_name);
        closedir(d);
    }
    std::sort(names.begin(), names.end());
    std::string all;
    for (const std::string& n : names) all += n + " ";
    return all;
}

// In the child: set up, open, save the new table, and describe what is there now.
std::string runCase(const DiskCase& c) {
    if (c.ownMounts && (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0))
        return "skipped";
    umask(022);
    if (!c.setUp()) return "skipped";
    std::FILE* said = std::tmpfile();
    if (!said) return "no capture";
    dup2(fileno(said), STDERR_FILENO);
    if (c.asPlayer && (setgroups(0, nullptr) != 0 || setgid(kPlayer) != 0 || setuid(kPlayer) != 0))
        return "cannot become a player";

    HighScoreTable table;
    table.open();
    std::string seen = "read: " + describe(table.scores);
    table.scores = newTable().scores;
    table.save();
    const std::string lookFolder = std::string(c.look).find('/') == std::string::npos
                                       ? "."
                                       : std::string(c.look).substr(0, std::string(c.look).rfind('/'));
    std::string shape = shapeOf("highscores", false);
    if (shape == "link") shape += " > " + shapeOf(c.look, true);
    std::string left = temporariesIn(".");
    if (lookFolder != ".") left += temporariesIn(lookFolder);
    std::fflush(stderr);
    const bool told = lseek(fileno(said), 0, SEEK_CUR) > 0;
    return seen + "\nafter: " + contentsOf(c.look) + "\nshape: " + shape + "\ntold: " + (told ? "yes" : "no") +
           "\nleft: " + left;
}

// The child's description, or why there is none; a child that hangs is killed.
std::string inChild(const DiskCase& c) {
    int out[2];
    if (pipe(out) != 0) return "no pipe";
    const pid_t child = fork();
    if (child == 0) {
        close(out[0]);
        const std::string seen = runCase(c);
        if (write(out[1], seen.data(), seen.size()) < 0) _exit(1);
        _exit(0);
    }
    close(out[1]);
    std::string seen;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(kCaseSeconds);
    bool hung = true;
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd wait = {out[0], POLLIN, 0};
        if (poll(&wait, 1, 100) <= 0) continue;
        char buffer[512];
        const ssize_t got = read(out[0], buffer, sizeof buffer);
        if (got <= 0) {
            hung = false;
            break;
        }
        seen.append(buffer, static_cast<size_t>(got));
    }
    close(out[0]);
    if (hung) kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    return hung ? "hung" : seen;
}

std::string expected(const DiskCase& c) {
    return "read: " + c.read + "\nafter: " + c.after + "\nshape: " + c.shape + "\ntold: " + (c.told ? "yes" : "no") +
           "\nleft: " + c.left;
}

bool writeFile(const char* path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
    return true;
}

TEST(HighScoreTable, KeepsEveryResultWhereverAndWhateverTheTableIs) {
    const auto table = [](const char* path) { return [path] { return writeFile(path, kOldTable); }; };
    const auto linkTo = [](const char* target) { return [target] { return symlink(target, "highscores") == 0; }; };
    const auto huge = [] {
        // The entries after the first sit far beyond anything a table needs.
        writeFile("highscores", "ABC XYZ 0 2 57\n" + std::string(HighScoreTable::kMaxFileBytes, ' ') + "FAR OUT 0 0 9\n");
        return truncate("highscores", 1L << 30) == 0;
    };
    // The devices are tried as a player: a save that wrongly replaced one is then
    // refused by /dev's permissions instead of breaking the machine.
    const DiskCase cases[] = {
        {"no table yet: it is made", [] { return true; }, false, false, "highscores", "", kNewText, "file 644",
         false, ""},
        {"a link to a table in another folder: the table is saved there, stale temporaries beside it go",
         [&] {
             return mkdir("store", 0755) == 0 && table("store/table")() && writeFile("store/table.saving-Qw12Er", "x") &&
                    linkTo("store/table")();
         },
         false, false, "store/table", kOldRead, kNewText, "link > file 644", false, ""},
        {"a chain of relative links",
         [&] {
             return mkdir("store", 0755) == 0 && mkdir("links", 0755) == 0 && table("store/table")() &&
                    symlink("../store/table", "links/table") == 0 && linkTo("links/table")();
         },
         false, false, "store/table", kOldRead, kNewText, "link > file 644", false, ""},
        {"a dangling link: its target is made", [&] { return mkdir("store", 0755) == 0 && linkTo("store/table")(); },
         false, false, "store/table", "", kNewText, "link > file 644", false, ""},
        {"a link to /dev/null stays one", linkTo("/dev/null"), true, false, "/dev/null", "", "", "link > device",
         false, ""},
        {"a link to /dev/zero is not read", linkTo("/dev/zero"), true, false, "/dev/zero", "", "", "link > device",
         false, ""},
        {"a link to /dev/full: no room, said", linkTo("/dev/full"), true, false, "/dev/full", "", "",
         "link > device", true, ""},
        {"a FIFO is neither waited for nor replaced", [] { return mkfifo("highscores", 0644) == 0; }, false, false,
         "highscores", "", "", "fifo", true, ""},
        {"a folder in the table's place", [] { return mkdir("highscores", 0755) == 0; }, false, false, "highscores",
         "", "", "folder", true, ""},
        {"a huge sparse file is read only at its start", huge, false, false, "highscores", "ABC XYZ 0 1 57|",
         kNewText, "file 644", false, ""},
        {"stale temporaries go, and nothing else",
         [&] {
             for (const char* name : {"highscores.saving-Ab12Cd", "highscores.saving-Ab12C", "highscores.saving-Ab12Cd7",
                                      "highscores.saving-Ab_2Cd", "scores.saving-Ab12Cd", "highscores.backup"})
                 writeFile(name, "keep");
             return table("highscores")() && symlink("highscores.backup", "highscores.saving-Zz99Zz") == 0 &&
                    mkdir("highscores.saving-Dd00Dd", 0755) == 0;
         },
         false, false, "highscores", kOldRead, kNewText, "file 644", false,
         "highscores.saving-Ab12C highscores.saving-Ab12Cd7 highscores.saving-Ab_2Cd highscores.saving-Dd00Dd "
         "highscores.saving-Zz99Zz scores.saving-Ab12Cd "},
        {"a folder the player may not write, a table the player may: rewritten in place",
         [&] { return chmod(".", 0755) == 0 && table("highscores")() && chown("highscores", kPlayer, kPlayer) == 0; },
         true, false, "highscores", kOldRead, kNewText, "file 644", false, ""},
        {"a read-only table in the player's folder stays untouched, said",
         [&] {
             return chmod(".", 0755) == 0 && chown(".", kPlayer, kPlayer) == 0 && table("highscores")() &&
                    chown("highscores", kPlayer, kPlayer) == 0 && chmod("highscores", 0444) == 0;
         },
         true, false, "highscores", kOldRead, kOldTable, "file 444", true, ""},
        {"a table bind-mounted as a single file: rewritten in place",
         [&] {
             return mkdir("store", 0755) == 0 && table("store/table")() && writeFile("highscores", "") &&
                    mount("store/table", "highscores", nullptr, MS_BIND, nullptr) == 0;
         },
         false, true, "store/table", kOldRead, kNewText, "file 644", false, ""},
        {"a full disk keeps the old table, said",
         [&] {
             // One page: the old table fills it, a temporary cannot get another.
             return mkdir("disk", 0755) == 0 && mount("tmpfs", "disk", "tmpfs", 0, "size=4k") == 0 &&
                    table("disk/table")() && linkTo("disk/table")();
         },
         false, true, "disk/table", kOldRead, kOldTable, "link > file 644", true, ""},
    };
    for (const DiskCase& c : cases) {
        TemporaryDirectory dir;
        chmod(".", 0777);
        const std::string seen = inChild(c);
        if (seen == "skipped") {
            std::printf("[ SKIPPED  ] %s: this machine cannot set it up\n", c.what);
            continue;
        }
        EXPECT_EQ(seen, expected(c)) << c.what;
    }
}

}  // namespace
