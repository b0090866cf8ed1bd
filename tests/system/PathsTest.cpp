/*
 * Checks which data folder, high-score table, replay and settings paths Paths::decide picks, and
 * what prepare then makes on disk. Each test builds a throwaway tree under /tmp, describes it in a
 * Paths::Places value and compares the strings that come back. The fixture owns the tree: SetUp
 * lays out bare folders, install() adds the game's data where a test wants it, and TearDown
 * deletes the lot. decide has to run first, since prepare works on the paths it returned.
 */
#include <gtest/gtest.h>

#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "system/Paths.h"

namespace {

// Callback for nftw: a non-zero result from std::remove stops the walk at that entry.
int removeEntry(const char* path, const struct stat*, int, struct FTW*) { return std::remove(path); }

// A scratch tree: a working folder, an installation under a prefix and a home.
class PathsTree : public testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X's in place, so the pattern has to be a writable array, not a
        // pointer to a literal.
        char pattern[] = "/tmp/paths-tests-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root = pattern;
        // mkdir makes one level at a time, so /prefix must come before the folders inside it.
        for (const char* folder : {"/work", "/home", "/prefix", "/prefix/games", "/prefix/share"})
            mkdir((root + folder).c_str(), 0755);
    }
    // FTW_DEPTH visits a folder after its contents, which matters because std::remove deletes a
    // folder only when it is empty. FTW_PHYS keeps the walk from following symbolic links out of
    // the tree.
    void TearDown() override { nftw(root.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS); }

    // Where the data is expected for a program in /prefix/games: up one level, then into share.
    std::string installed() const { return root + "/prefix/share/deep-dungeon-loot"; }
    void install() const {
        mkdir(installed().c_str(), 0755);
        mkdir((installed() + "/resources").c_str(), 0755);
        write(installed() + "/default-highscores", kDefaultTable);
    }
    // Filled by position, so the order must match the members of Paths::Places. The empty strings
    // stand for variables that are not set; tests assign dataHome, configHome and the others by
    // name when they need them.
    Paths::Places places() const { return {root + "/work", root + "/prefix/games", root + "/home", "", "", ""}; }

    // The temporary stream closes at the end of the statement, so the file is complete on return.
    // The folder must exist already.
    static void write(const std::string& path, const std::string& text) { std::ofstream(path) << text; }
    // A file that cannot be opened reads as an empty string.
    static std::string read(const std::string& path) {
        std::ifstream in(path);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    static bool exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

    static constexpr const char* kDefaultTable = "ROB MIA 0 2 50\n";
    std::string root;
};

TEST_F(PathsTree, FolderHoldingResourcesKeepsEverythingInItEvenWhenInstalled) {
    // Installed data is present too, so the test shows the working folder winning over it and not
    // merely being the sole candidate.
    install();
    mkdir((root + "/work/resources").c_str(), 0755);
    const Paths paths = Paths::decide(places());
    EXPECT_EQ(paths.error, "");
    // The paths are relative to the current folder although places() names /work in full, so using
    // them on disk requires being in that folder.
    EXPECT_EQ(paths.data, ".");
    EXPECT_EQ(paths.highscores, "./highscores");
    EXPECT_EQ(paths.lastReplay, "./last.replay");
    EXPECT_EQ(paths.lastMismatch, "./last-mismatch.txt");
    EXPECT_EQ(paths.defaultHighscores, "") << "a table is never made for a source tree";
}

// Anywhere else the data comes from beside the program and the table from the player's
// data folder: $XDG_DATA_HOME when it is an absolute path, else ~/.local/share.
TEST_F(PathsTree, ElsewhereDataBesideTheProgramAndTableInThePlayersDataFolder) {
    struct Case {
        const char* what;
        std::string dataHome;
        std::string tableFolder;  // under root
    } cases[] = {
        {"no XDG_DATA_HOME", "", "/home/.local/share/deep-dungeon-loot"},
        {"absolute XDG_DATA_HOME", root + "/xdg", "/xdg/deep-dungeon-loot"},
        {"relative XDG_DATA_HOME is ignored", "xdg", "/home/.local/share/deep-dungeon-loot"},
    };
    install();
    // A file named resources is not the game's data.
    write(root + "/work/resources", "");
    for (const Case& c : cases) {
        Paths::Places where = places();
        where.dataHome = c.dataHome;
        const Paths paths = Paths::decide(where);
        EXPECT_EQ(paths.error, "") << c.what;
        // An exact string match: the path must come out as /prefix/share, with no /prefix/games/..
        // left in it.
        EXPECT_EQ(paths.data, installed()) << c.what;
        // The /xdg folder is never created here, so an absolute folder that does not exist yet is
        // still accepted.
        EXPECT_EQ(paths.highscores, root + c.tableFolder + "/highscores") << c.what;
        EXPECT_EQ(paths.lastReplay, root + c.tableFolder + "/last.replay") << c.what;
        EXPECT_EQ(paths.lastMismatch, root + c.tableFolder + "/last-mismatch.txt") << c.what;
        EXPECT_EQ(paths.defaultHighscores, installed() + "/default-highscores") << c.what;
    }
}

// The player's files go under an absolute folder or nowhere: a relative HOME or XDG
// folder would scatter them under whatever folder the game was started from.
TEST_F(PathsTree, RelativeFoldersFromTheEnvironmentAreNotUsedAndSaidSo) {
    struct Case {
        const char* what;
        std::string home, accountHome, configHome;
        std::string settings;  // under root, "" none
        std::string tableFolder;  // under root, "" none
        std::vector<std::string> notes;
    } cases[] = {
        {"relative HOME: the user database's home", "relhome", root + "/account", "",
         "/account/.config/deep-dungeon-loot/settings.cfg", "/account/.local/share/deep-dungeon-loot",
         {"HOME is not an absolute path ('relhome'): the home folder " + root + "/account is used instead"}},
        {"relative HOME and no home in the user database", "relhome", "", "", "", "",
         {"HOME is not an absolute path ('relhome'): no home folder is used",
          "no settings are read: neither HOME nor XDG_CONFIG_HOME names an absolute folder"}},
        {"relative XDG_CONFIG_HOME", root + "/home", "", "conf", "/home/.config/deep-dungeon-loot/settings.cfg",
         "/home/.local/share/deep-dungeon-loot", {"XDG_CONFIG_HOME is not an absolute path ('conf'), so it is ignored"}},
    };
    install();
    for (const Case& c : cases) {
        Paths::Places where = places();
        where.home = c.home;
        where.accountHome = c.accountHome;
        where.configHome = c.configHome;
        const Paths paths = Paths::decide(where);
        // An empty expectation has to be handled apart, because adding root to it would give root
        // itself.
        EXPECT_EQ(paths.settings, c.settings.empty() ? "" : root + c.settings) << c.what;
        if (c.tableFolder.empty()) {
            EXPECT_NE(paths.error.find("no folder for the high scores"), std::string::npos) << c.what;
        } else {
            EXPECT_EQ(paths.highscores, root + c.tableFolder + "/highscores") << c.what;
        }
        // Compares the whole list, so a missing, extra or reordered note fails the case.
        EXPECT_EQ(paths.notes, c.notes) << c.what;
    }
}

// An XDG variable naming a file gives way to the home's folder, and says so.
TEST_F(PathsTree, AnXdgFolderThatIsAFileIsNotUsedAndSaidSo) {
    install();
    write(root + "/file", "");
    Paths::Places where = places();
    where.dataHome = root + "/file";
    where.configHome = root + "/file";
    const Paths paths = Paths::decide(where);
    // Falling back is reported through notes only; error stays empty and the game can go on.
    EXPECT_EQ(paths.error, "");
    EXPECT_EQ(paths.highscores, root + "/home/.local/share/deep-dungeon-loot/highscores");
    EXPECT_EQ(paths.settings, root + "/home/.config/deep-dungeon-loot/settings.cfg");
    const std::vector<std::string> notes = {"XDG_CONFIG_HOME names no folder ('" + root + "/file'), so it is ignored",
                                            "XDG_DATA_HOME names no folder ('" + root + "/file'), so it is ignored"};
    EXPECT_EQ(paths.notes, notes);
}

TEST_F(PathsTree, MovedInstallationStillFindsItsData) {
    install();
    // Moving the whole prefix shows that the data is found relative to exeDir: /moved/games leads
    // to /moved/share.
    ASSERT_EQ(rename((root + "/prefix").c_str(), (root + "/moved").c_str()), 0);
    Paths::Places where = places();
    where.exeDir = root + "/moved/games";
    EXPECT_EQ(Paths::decide(where).data, root + "/moved/share/deep-dungeon-loot");
}

TEST_F(PathsTree, NoDataAnywhereSaysWhereItLooked) {
    // Without install() neither the working folder nor the share folder holds data, and the
    // message has to name both.
    const Paths paths = Paths::decide(places());
    EXPECT_NE(paths.error.find(root + "/work"), std::string::npos) << paths.error;
    EXPECT_NE(paths.error.find(installed()), std::string::npos) << paths.error;
    EXPECT_EQ(paths.error.find('\n'), std::string::npos) << "one line";
}

TEST_F(PathsTree, FirstRunFillsTheTableFromTheDefaultAndLaterRunsKeepIt) {
    install();
    const Paths paths = Paths::decide(places());
    paths.prepare();
    EXPECT_EQ(read(paths.highscores), kDefaultTable);
    struct stat folder;
    // SetUp makes only /home, so .local and share both come from prepare().
    ASSERT_EQ(stat((root + "/home/.local/share").c_str(), &folder), 0);
    EXPECT_EQ(folder.st_mode & 0777, 0700u) << "new XDG folders are private";

    // A table unlike the default: a second copy would bring the ROB line back.
    write(paths.highscores, "ZOE TED 0 1 99\n");
    paths.prepare();
    EXPECT_EQ(read(paths.highscores), "ZOE TED 0 1 99\n");
}

TEST_F(PathsTree, NothingIsMadeWithoutADefaultTableOrInASourceTree) {
    install();
    unlink((installed() + "/default-highscores").c_str());
    Paths::decide(places()).prepare();
    EXPECT_FALSE(exists(root + "/home/.local")) << "no empty table nor folders";

    // In a source tree the table stays whatever the player has; the game makes none.
    mkdir((root + "/work/resources").c_str(), 0755);
    char previous[4096];
    // The current folder belongs to the whole process, so it is saved here and restored below for
    // the tests that follow.
    ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
    ASSERT_EQ(chdir((root + "/work").c_str()), 0);
    Paths::decide(places()).prepare();
    // EXPECT, not ASSERT: a failure here must not return before the folder is restored.
    EXPECT_FALSE(exists(root + "/work/highscores"));
    ASSERT_EQ(chdir(previous), 0);
}

}  // namespace
