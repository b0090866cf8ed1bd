#include "system/Paths.h"

#include <fcntl.h>
#include <pwd.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "system/FileReader.h"
#include "system/FileWriter.h"
#include "system/Printable.h"

// The installed data folder as seen from the installed programs' folder; relative,
// so that a moved installation still finds its data.
#ifndef DUNGEON_DATA_FROM_PROGRAM
#define DUNGEON_DATA_FROM_PROGRAM "../share/deep-dungeon-loot"
#endif

namespace {

constexpr mode_t kPrivateFolder = 0700;
// Five entries take well under a kilobyte; ours is shipped with the game.
const FileReader::Kind kDefaultTableFile = {"a high-score table", 64 * 1024, false};

bool isFolder(const std::string& path) {
    struct stat s;
    return stat(path.c_str(), &s) == 0 && S_ISDIR(s.st_mode);
}

bool holdsResources(const std::string& folder) { return isFolder(folder + "/resources"); }

// base + "/" + relative, with each leading "../" taking a folder off base, so that
// messages show /usr/share/... rather than /usr/games/../share/...
std::string join(std::string base, std::string relative) {
    while (relative.compare(0, 3, "../") == 0 && base.size() > 1) {
        const std::size_t slash = base.find_last_of('/');
        if (slash == std::string::npos) break;
        base = slash == 0 ? "/" : base.substr(0, slash);
        relative.erase(0, 3);
    }
    if (relative.empty()) return base;
    return base == "/" ? "/" + relative : base + "/" + relative;
}

bool absolute(const std::string& path) { return !path.empty() && path[0] == '/'; }

// HOME when it is an absolute path, else the user database's home ("" when neither
// is): a relative one would put the player's files under the working folder.
std::string homeFolder(const Paths::Places& places, std::vector<std::string>& notes) {
    if (absolute(places.home)) return places.home;
    const std::string account = absolute(places.accountHome) ? places.accountHome : "";
    if (!places.home.empty())
        notes.push_back("HOME is not an absolute path ('" + Printable::excerpt(places.home) + "'): " +
                        (account.empty() ? "no home folder is used" : "the home folder " + account + " is used instead"));
    return account;
}

// Something is at `path`, and it is no folder (a missing one is made when needed).
bool takenByAFile(const std::string& path) {
    struct stat s;
    return stat(path.c_str(), &s) == 0 && !S_ISDIR(s.st_mode);
}

// An XDG base folder: the variable when it holds an absolute path (the XDG rule) that
// is no file, else the home's fallback; "" when there is neither.
std::string baseFolder(const char* name, const std::string& variable, const std::string& home, const char* fallback,
                       std::vector<std::string>& notes) {
    if (absolute(variable) && !takenByAFile(variable)) return variable;
    if (absolute(variable))
        notes.push_back(std::string(name) + " names no folder ('" + Printable::excerpt(variable, Printable::kPath) +
                        "'), so it is ignored");
    else if (!variable.empty())
        notes.push_back(std::string(name) + " is not an absolute path ('" + Printable::excerpt(variable) +
                        "'), so it is ignored");
    return home.empty() ? "" : home + "/" + fallback;
}

std::string folderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Every missing folder on the way, private ones as the XDG folders want.
void makeFolders(const std::string& folder) {
    if (folder.empty() || isFolder(folder)) return;
    makeFolders(folderOf(folder));
    mkdir(folder.c_str(), kPrivateFolder);
}

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

}  // namespace

Paths Paths::decide(const Places& places) {
    Paths paths;
    const std::string home = homeFolder(places, paths.notes);
    const std::string config = baseFolder("XDG_CONFIG_HOME", places.configHome, home, ".config", paths.notes);
    if (!config.empty()) paths.settings = config + "/" + kGameFolder + "/settings.cfg";
    else paths.notes.push_back("no settings are read: neither HOME nor XDG_CONFIG_HOME names an absolute folder");
    // From a source tree (or any folder with the game's resources) everything stays
    // in that folder, as it always has.
    if (holdsResources(places.workDir)) return paths;

    const std::string installed = join(places.exeDir, DUNGEON_DATA_FROM_PROGRAM);
    if (places.exeDir.empty() || !holdsResources(installed)) {
        paths.error = "cannot find the game's data: no resources/ folder in " + places.workDir +
                      (places.exeDir.empty() ? "" : " nor in " + installed);
        return paths;
    }
    const std::string playerData = baseFolder("XDG_DATA_HOME", places.dataHome, home, ".local/share", paths.notes);
    if (playerData.empty()) {
        paths.error = "no folder for the high scores: neither HOME nor XDG_DATA_HOME names an absolute folder";
        return paths;
    }
    const std::string playerFolder = playerData + "/" + kGameFolder;
    paths.data = installed;
    paths.highscores = playerFolder + "/highscores";
    paths.lastReplay = playerFolder + "/last.replay";
    paths.lastMismatch = playerFolder + "/last-mismatch.txt";
    paths.defaultHighscores = installed + "/" + kDefaultTable;
    return paths;
}

Paths::Places Paths::here() {
    Places places;
    char buffer[PATH_MAX];
    if (getcwd(buffer, sizeof buffer)) places.workDir = buffer;
    const ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (length > 0) places.exeDir = folderOf(std::string(buffer, static_cast<std::size_t>(length)));
    places.home = environment("HOME");
    // Without a usable HOME the user database still knows the player's home.
    const passwd* entry = getpwuid(getuid());
    if (entry && entry->pw_dir) places.accountHome = entry->pw_dir;
    places.dataHome = environment("XDG_DATA_HOME");
    places.configHome = environment("XDG_CONFIG_HOME");
    return places;
}

Paths Paths::decide() { return decide(here()); }

std::string Paths::prepare() const {
    if (defaultHighscores.empty()) return "";
    struct stat s;
    if (lstat(highscores.c_str(), &s) == 0 || errno != ENOENT) return "";
    std::string table;
    std::string why;
    if (FileReader::read(defaultHighscores, kDefaultTableFile, table, why) != FileReader::kRead)
        return "the default high scores cannot be read: " + why;
    makeFolders(folderOf(highscores));
    if (!FileWriter::write(highscores, table, why)) return "the high-score table cannot be made: " + why;
    return "";
}
