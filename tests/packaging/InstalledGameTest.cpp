// The Debian package installed for real into this machine's /usr, played like a
// player would, then purged. Needs root (as CI has); skipped otherwise.
#include <gtest/gtest.h>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Desktop.h"
#include "Journey.h"

namespace {

const char* const kPackage = "deep-dungeon-loot";
const char* const kProgram = "/usr/games/dungeon-keyboard";
const char* const kDataFolder = "/usr/share/deep-dungeon-loot";
const char* const kTableInHome = "/.local/share/deep-dungeon-loot/highscores";

struct Result {
    int status;
    std::string output;
};

Result run(const std::string& command) {
    Result result{-1, ""};
    std::FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return result;
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, pipe)) result.output += buffer;
    result.status = pclose(pipe);
    return result;
}

bool exists(const std::string& path) {
    struct stat s;
    return lstat(path.c_str(), &s) == 0;
}

bool isFolder(const std::string& path) {
    struct stat s;
    return lstat(path.c_str(), &s) == 0 && S_ISDIR(s.st_mode);
}

std::string read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string listing(const std::string& folder) {
    std::vector<std::string> names;
    if (DIR* d = opendir(folder.c_str())) {
        while (dirent* e = readdir(d))
            if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") names.push_back(e->d_name);
        closedir(d);
    }
    std::sort(names.begin(), names.end());
    std::string all;
    for (const std::string& n : names) all += n + " ";
    return all;
}

std::string builtPackage() {
    const Result found = run("ls " PACKAGE_DIR "/*.deb");
    return found.status == 0 ? found.output.substr(0, found.output.find('\n')) : "";
}

void purge() { run("DEBIAN_FRONTEND=noninteractive apt-get purge -y -q " + std::string(kPackage)); }

// Installs the package for one test and purges it however the test ends.
class Installation {
public:
    Installation() {
        purge();  // whatever an interrupted earlier run left
        const std::string deb = builtPackage();
        if (deb.empty()) {
            error = "no package in " PACKAGE_DIR;
            return;
        }
        const Result installed =
            run("DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends " + deb);
        if (installed.status != 0) error = installed.output;
    }
    ~Installation() { purge(); }
    Installation(const Installation&) = delete;
    Installation& operator=(const Installation&) = delete;
    std::string error;
};

// A scratch home for the player, removed afterwards.
class ScratchHome {
public:
    ScratchHome() {
        char pattern[] = "/tmp/dungeon-home-XXXXXX";
        if (mkdtemp(pattern)) path = pattern;
    }
    ~ScratchHome() {
        if (!path.empty()) run("rm -rf '" + path + "'");
    }
    std::string path;
};

class InstalledGame : public testing::Test {
protected:
    void SetUp() override {
        if (geteuid() != 0) GTEST_SKIP() << "installing the package needs root";
    }
};

TEST_F(InstalledGame, PlaysFromAnEmptyFolderKeepsScoresInTheHomeAndPurgesClean) {
    Installation installation;
    ASSERT_EQ(installation.error, "");
    const Result files = run(std::string("dpkg-query -L ") + kPackage);
    ASSERT_EQ(files.status, 0) << files.output;
    ScratchHome home;
    ASSERT_FALSE(home.path.empty());
    const std::string table = home.path + kTableInHome;
    Desktop desktop;
    ASSERT_TRUE(desktop.ok());
    GameProcess::Options options{kProgram};
    options.resources = false;
    options.home = home.path;
    {
        // The first run gives the player the default table.
        GameProcess first(desktop, options);
        ASSERT_TRUE(reachTitle(first, "installed-first")) << first.errors();
        EXPECT_EQ(read(table), read(std::string(kDataFolder) + "/default-highscores"));
        first.closeWindow();
        EXPECT_EQ(first.waitForExit(), 0) << first.errors();
    }
    // Any result beats the last entry, even a game in which nobody took any gold.
    std::ofstream(table) << "ROB MIA 0 2 50\nKIT JON 1 0 40\nELI SAM 2 1 30\nZOE TED 0 1 20\nANN BEN 1 2 -5\n";

    const Program& keys = keyboardProgram();
    GameProcess game(desktop, options);
    ASSERT_TRUE(reachTitle(game, "installed")) << game.errors();
    ASSERT_TRUE(reachInstructions(game, "installed")) << game.errors();
    ASSERT_TRUE(reachGame(game, "installed")) << game.errors();
    Screenshot over = game.screenshot();
    ASSERT_TRUE(waitUntil(game, Seen::gameOver, 130.0, &over, 1.0)) << game.errors();
    ASSERT_TRUE(waitUntilStill(game, 0, 0, 1280, 720, 10.0));
    over = game.screenshot();
    over.save("installed-game-over");
    EXPECT_TRUE(Seen::congratulations(over));
    // Both players confirm "AAA" and the table is saved on the way to the title.
    for (int i = 0; i < 3; ++i)
        game.xdotool({"key", "--delay", "60", keys.players[0].forward, keys.players[1].forward});
    game.press(keys.players[1].forward);
    ASSERT_TRUE(waitUntil(game, Seen::titleLanded, 15.0)) << game.errors();
    const std::vector<std::string> saved = fileLines(read(table));
    ASSERT_EQ(saved.size(), 5u) << read(table);
    EXPECT_EQ(saved[3], "ZOE TED 0 1 20");
    std::vector<std::string> entry;
    ASSERT_TRUE(wellFormedScoreLine(saved[4], &entry)) << saved[4];
    EXPECT_EQ(entry[0] + " " + entry[1], "AAA AAA");
    game.closeWindow();
    EXPECT_EQ(game.waitForExit(), 0) << game.errors();
    EXPECT_EQ(listing(game.workDir()), "stderr.txt stdout.txt ") << "the game wrote into its working folder";

    purge();
    std::istringstream paths(files.output);
    for (std::string path; std::getline(paths, path);) {
        if (isFolder(path)) continue;  // shared folders such as /usr/share stay
        EXPECT_FALSE(exists(path)) << path << " is left after the purge";
    }
    EXPECT_FALSE(exists(kDataFolder));
    EXPECT_FALSE(exists("/usr/share/doc/deep-dungeon-loot"));
    EXPECT_TRUE(exists(table)) << "the player's own table stays in their home";
}

// From a folder holding resources/ (a source tree) the installed program reads that
// folder's pictures and keeps to its ./highscores: with the title picture gone from
// it, the title stays blank although the installed data has one.
TEST_F(InstalledGame, StartedFromAFolderWithResourcesUsesThatFolder) {
    Installation installation;
    ASSERT_EQ(installation.error, "");
    ScratchHome home;
    const char* table = "ROB MIA 0 2 50\n";
    Desktop desktop;
    ASSERT_TRUE(desktop.ok());
    GameProcess::Options options{kProgram};
    options.highscores = table;
    options.home = home.path;
    options.damageResources = [](const std::string& r) { unlink((r + "/graphics/title.png").c_str()); };
    GameProcess game(desktop, options);
    ASSERT_TRUE(game.waitForWindow()) << game.errors();
    ASSERT_TRUE(waitUntil(game, Seen::startPrompt, 20.0)) << game.errors();
    // Above the blinking prompt the picture settles once a title would have landed.
    ASSERT_TRUE(waitUntilStill(game, 0, 0, 1280, 600, 10.0));
    const Screenshot settled = game.screenshot();
    settled.save("installed-source-tree");
    EXPECT_FALSE(Seen::titleLanded(settled));
    game.closeWindow();
    EXPECT_EQ(game.waitForExit(), 0) << game.errors();
    EXPECT_EQ(game.readFile("highscores"), table);
    EXPECT_FALSE(exists(home.path + "/.local/share/deep-dungeon-loot")) << "no table in the player's home";
}

}  // namespace
