#include "system/Paths.h"

#include <fcntl.h>
#include <pwd.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>

// The installed data folder as seen from the installed programs' folder; relative,
// so that a moved installation still finds its data.
#ifndef DUNGEON_DATA_FROM_PROGRAM
#define DUNGEON_DATA_FROM_PROGRAM "../share/deep-dungeon-loot"
#endif

namespace {

constexpr mode_t kPrivateFolder = 0700;
constexpr mode_t kNewFileMode = 0666;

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

// An XDG base folder: the variable when it holds an absolute path, else HOME's fallback.
std::string baseFolder(const std::string& variable, const std::string& home, const char* fallback) {
    if (!variable.empty() && variable[0] == '/') return variable;
    return home + "/" + fallback;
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
    paths.settings = baseFolder(places.configHome, places.home, ".config") + "/" + kGameFolder + "/settings.cfg";
    // From a source tree (or any folder with the game's resources) everything stays
    // in that folder, as it always has.
    if (holdsResources(places.workDir)) return paths;

    const std::string installed = join(places.exeDir, DUNGEON_DATA_FROM_PROGRAM);
    if (places.exeDir.empty() || !holdsResources(installed)) {
        paths.error = "cannot find the game's data: no resources/ folder in " + places.workDir +
                      (places.exeDir.empty() ? "" : " nor in " + installed);
        return paths;
    }
    const std::string playerFolder = baseFolder(places.dataHome, places.home, ".local/share") + "/" + kGameFolder;
    paths.data = installed;
    paths.highscores = playerFolder + "/highscores";
    paths.lastReplay = playerFolder + "/last.replay";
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
    // Without HOME the password database still knows the player's home.
    if (places.home.empty()) {
        const passwd* entry = getpwuid(getuid());
        if (entry && entry->pw_dir) places.home = entry->pw_dir;
    }
    places.dataHome = environment("XDG_DATA_HOME");
    places.configHome = environment("XDG_CONFIG_HOME");
    return places;
}

Paths Paths::decide() { return decide(here()); }

void Paths::prepare() const {
    if (defaultHighscores.empty()) return;
    struct stat s;
    if (lstat(highscores.c_str(), &s) == 0 || errno != ENOENT) return;
    std::ifstream in(defaultHighscores, std::ios::binary);
    if (!in) return;
    std::ostringstream table;
    table << in.rdbuf();
    const std::string text = table.str();

    makeFolders(folderOf(highscores));
    // Exclusive: a table that appeared meanwhile (another copy of the game) is kept.
    const int fd = open(highscores.c_str(), O_WRONLY | O_CREAT | O_EXCL, kNewFileMode);
    if (fd < 0) return;
    const bool written = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    if (close(fd) != 0 || !written) unlink(highscores.c_str());
}
