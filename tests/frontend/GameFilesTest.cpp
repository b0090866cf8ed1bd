// Every file the game keeps or takes in goes through one writer and one reader:
// wherever and whatever the file is, a save keeps the old text or the new whole,
// never replaces what is not a regular file, and says so in one line when it
// fails; a read never waits nor crawls and says why it refused. Each case is set
// up in a folder of its own and run for each kind of file through that kind's own
// entry point, in a child process that may take its own mounts, become an ordinary
// user or be killed, and that is killed itself if it hangs.
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <stddef.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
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
#include "replay/Replay.h"
#include "system/Settings.h"

namespace {

constexpr uid_t kPlayer = 65534;  // nobody
constexpr double kCaseSeconds = 20.0;
const char* const kFile = "file";

Replay game(unsigned seed) {
    Replay replay;
    replay.seed = seed;
    replay.classes[0] = 0;
    replay.classes[1] = 2;
    replay.inputs = {{10, 0, UP_PRESSED}, {12, 1, ATTACK_PRESSED}};
    replay.end.step = 5400;
    return replay;
}

// A kind of file the game keeps, with its own entry points.
struct FileKind {
    const char* name;
    // The file as it was, what a save makes of it, and what a save makes where there was none.
    std::string oldText;
    std::string newText;
    std::string freshText;
    // Through the kind's entry point; a failure is said on stderr as the game says it.
    std::function<void(const std::string& path)> save;
    // What the entry point read, in a few words.
    std::function<std::string(const std::string& path)> load;
    // What load gives for oldText, and for a file it did not read.
    const char* oldRead;
    const char* nothingRead;
};

const std::vector<FileKind>& kinds() {
    static const std::vector<FileKind> all = {
        {"high-score table", "OLD OLD 0 0 50\nOLD OLD 0 0 40\n", "NEW NEW 0 2 99\n", "NEW NEW 0 2 99\n",
         [](const std::string& path) {
             HighScoreTable table;
             table.path = path;
             table.scores = {Score{99, Player::kWarrior, Player::kMage, "NEW", "NEW"}};
             table.save();
         },
         [](const std::string& path) {
             HighScoreTable table;
             table.path = path;
             table.open();
             return std::to_string(table.scores.size()) + " rows";
         },
         "2 rows", "0 rows"},
        {"replay", game(17).text(), game(99).text(), game(99).text(),
         [](const std::string& path) {
             std::string why;
             if (!game(99).save(path, why)) std::fprintf(stderr, "%s\n", why.c_str());
         },
         [](const std::string& path) {
             Replay replay;
             std::string why;
             if (Replay::load(path, replay, why)) return "seed " + std::to_string(replay.seed);
             std::fprintf(stderr, "%s\n", why.c_str());
             return std::string("none");
         },
         "seed 17", "none"},
        {"settings", "# mine\nmusic_volume = 40\n", "# mine\nmusic_volume=40\neffects_volume=70\n",
         "effects_volume=70\n",
         [](const std::string& path) {
             std::string problem;
             if (!Settings::change(path, "effects_volume", "70", problem)) std::fprintf(stderr, "%s\n", problem.c_str());
         },
         [](const std::string& path) {
             std::vector<std::string> problems;
             const Settings settings = Settings::read(path, problems);
             for (const std::string& problem : problems) std::fprintf(stderr, "%s\n", problem.c_str());
             return "music " + std::to_string(settings.musicVolume);
         },
         "music 40", "music 100"},
    };
    return all;
}

bool writeFile(const char* path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
    return true;
}

// A regular file's contents, without ever waiting on it.
std::string contentsOf(const char* path) {
    std::string text;
    const int fd = ::open(path, O_RDONLY | O_NONBLOCK);
    struct stat info;
    if (fd >= 0 && fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        char buffer[4096];
        ssize_t got;
        while ((got = read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(got));
    }
    if (fd >= 0) close(fd);
    return text;
}

// A device node of our own in the case's folder, so that a save that wrongly replaced
// it breaks nothing; where nodes may not be made, a link to the machine's own, tried
// only as a player (then /dev's permissions stop a wrong replacement).
bool device(const char* name, int minor) {
    if (mknod(name, S_IFCHR, makedev(1, minor)) == 0) return chmod(name, 0666) == 0;
    return symlink((std::string("/dev/") + name).c_str(), name) == 0;
}

std::string shapeOf(const char* path, bool follow) {
    struct stat info;
    if ((follow ? stat(path, &info) : lstat(path, &info)) != 0) return "none";
    if (S_ISLNK(info.st_mode)) return "link";
    if (S_ISFIFO(info.st_mode)) return "fifo";
    if (S_ISCHR(info.st_mode)) return "device";
    if (S_ISDIR(info.st_mode)) return "folder";
    char mode[8];
    std::snprintf(mode, sizeof mode, "%o", info.st_mode & 07777);
    return std::string("file ") + mode + (info.st_uid == kPlayer ? " player's" : "");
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

// What the code under test says on stderr, caught in a pipe (a file would be held to
// the case's own file size limit).
class Said {
public:
    Said() {
        if (pipe2(ends, O_NONBLOCK) != 0 || dup2(ends[1], STDERR_FILENO) < 0) ends[0] = -1;
    }
    bool ok() const { return ends[0] >= 0; }
    std::string text() const {
        std::fflush(stderr);
        std::string all;
        char buffer[4096];
        ssize_t got;
        while ((got = read(ends[0], buffer, sizeof buffer)) > 0) all.append(buffer, static_cast<size_t>(got));
        return all;
    }
    // "no", "yes" for one line naming the file by one of its names, or what was said otherwise.
    static std::string told(const std::string& said, const std::string& name, const std::string& otherName) {
        if (said.empty()) return "no";
        const bool oneLine = said.find('\n') == said.size() - 1;
        const bool named = said.find(name + ": ") != std::string::npos || said.find(otherName + ": ") != std::string::npos;
        return oneLine && named ? "yes" : "badly: " + said;
    }

private:
    int ends[2] = {-1, -1};
};

// The child's description, or why there is none; a child that hangs is killed.
std::string inChild(const std::function<std::string()>& run) {
    int out[2];
    if (pipe(out) != 0) return "no pipe";
    const pid_t child = fork();
    if (child == 0) {
        close(out[0]);
        std::string seen;
        try {
            seen = run();
        } catch (...) {
            seen = "threw";
        }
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

bool becomePlayer() { return setgroups(0, nullptr) == 0 && setgid(kPlayer) == 0 && setuid(kPlayer) == 0; }

bool ownMounts() {
    return unshare(CLONE_NEWNS) == 0 && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

// The process is killed the moment it asks to rename anything: a save stopped
// between writing its temporary and putting it in place.
bool killedAtRename() {
#if defined(__x86_64__)
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_rename, 3, 0),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_renameat, 2, 0),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_renameat2, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_KILL_PROCESS),
    };
    sock_fprog program = {static_cast<unsigned short>(sizeof filter / sizeof filter[0]), filter};
    return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
#else
    return false;
#endif
}

// --- The writer ---

// kFresh: what a save makes where there was no file.
enum After { kNew, kFresh, kOld, kNoText };
// kByReading: the kinds that read the file before they change it (the settings)
// refuse it then, with a line; the others write it quietly.
enum Told { kQuiet, kTold, kByReading };

struct WriteCase {
    const char* what;
    // Builds the case in the current folder; false when this machine cannot.
    std::function<bool(const FileKind& kind)> setUp;
    bool asPlayer;
    bool mounts;
    // The file the save should end up in.
    const char* look;
    After after;
    // ./file, then what `look` is: "file 644", "link > file 644", "link > device", ...
    const char* shape;
    Told told;
    // Names with ".saving-" beside ./file and beside `look`.
    const char* left;
    // A file size limit for the save (0 none).
    rlim_t sizeLimit = 0;
    // What a set-up that saves itself found, in `between`.
    const char* between = "";
};

// Filled by a set-up that runs a save of its own.
std::string between;

// In the child: set up, save through the kind's entry point, describe what is there now.
std::string runWrite(const WriteCase& c, const FileKind& kind) {
    if (c.mounts && !ownMounts()) return "skipped";
    umask(022);
    if (!c.setUp(kind)) return "skipped";
    Said said;
    if (!said.ok()) return "no capture";
    if (c.asPlayer && !becomePlayer()) return "cannot become a player";
    if (c.sizeLimit) {
        signal(SIGXFSZ, SIG_IGN);
        const struct rlimit small = {c.sizeLimit, RLIM_INFINITY};
        if (setrlimit(RLIMIT_FSIZE, &small) != 0) return "no limit";
    }
    kind.save(kFile);
    const struct rlimit none = {RLIM_INFINITY, RLIM_INFINITY};
    setrlimit(RLIMIT_FSIZE, &none);
    const std::string look = c.look;
    const std::string lookFolder = look.find('/') == std::string::npos ? "." : look.substr(0, look.rfind('/'));
    std::string after = contentsOf(c.look);
    if (c.after == kNoText) after = "";
    else if (after == kind.oldText) after = "old";
    else if (after == (c.after == kFresh ? kind.freshText : kind.newText)) after = "new";
    std::string shape = shapeOf(kFile, false);
    if (shape == "link") shape += " > " + shapeOf(c.look, true);
    std::string left = temporariesIn(".");
    if (lookFolder != ".") left += temporariesIn(lookFolder);
    const std::string told = Said::told(said.text(), kFile, look.substr(look.rfind('/') + 1));
    return between + "after: " + after + "\nshape: " + shape + "\ntold: " + told + "\nleft: " + left;
}

std::string expectedWrite(const WriteCase& c, const FileKind& kind) {
    const bool settings = std::string(kind.name) == "settings";
    const bool told = c.told == kTold || (c.told == kByReading && settings);
    const std::string after = c.after == kOld ? "old" : c.after == kNoText ? "" : "new";
    return std::string(c.between) + "after: " + after + "\nshape: " + c.shape + "\ntold: " + (told ? "yes" : "no") + "\nleft: " + c.left;
}

TEST(GameFiles, EverySaveKeepsTheOldFileOrTheNewWhereverAndWhateverTheFileIs) {
    const auto old = [](const char* path) { return [path](const FileKind& k) { return writeFile(path, k.oldText); }; };
    const auto linkTo = [](const char* target) { return [target](const FileKind&) { return symlink(target, kFile) == 0; }; };
    const WriteCase cases[] = {
        {"no file yet: it is made", [](const FileKind&) { return true; }, false, false, kFile, kFresh, "file 644",
         kQuiet, ""},
        {"a file keeps its mode", [&](const FileKind& k) { return old(kFile)(k) && chmod(kFile, 0640) == 0; }, false,
         false, kFile, kNew, "file 640", kQuiet, ""},
        {"a file of the player's, saved by root, keeps its owner and mode",
         [&](const FileKind& k) { return old(kFile)(k) && chown(kFile, kPlayer, kPlayer) == 0 && chmod(kFile, 0640) == 0; },
         false, false, kFile, kNew, "file 640 player's", kQuiet, ""},
        {"a link to a file in another folder: saved there, stale temporaries beside it go",
         [&](const FileKind& k) {
             return mkdir("store", 0755) == 0 && old("store/target")(k) && writeFile("store/target.saving-Qw12Er", "x") &&
                    linkTo("store/target")(k);
         },
         false, false, "store/target", kNew, "link > file 644", kQuiet, ""},
        {"a chain of relative links",
         [&](const FileKind& k) {
             return mkdir("store", 0755) == 0 && mkdir("links", 0755) == 0 && old("store/target")(k) &&
                    symlink("../store/target", "links/target") == 0 && linkTo("links/target")(k);
         },
         false, false, "store/target", kNew, "link > file 644", kQuiet, ""},
        {"a dangling link: its target is made",
         [&](const FileKind& k) { return mkdir("store", 0755) == 0 && linkTo("store/target")(k); }, false, false,
         "store/target", kFresh, "link > file 644", kQuiet, ""},
        {"a link to a null device stays one, written in place",
         [&](const FileKind& k) { return device("null", 3) && linkTo("null")(k); }, true, false, "null", kNoText,
         "link > device", kByReading, ""},
        {"a link to a full device: no room, said",
         [&](const FileKind& k) { return device("full", 7) && linkTo("full")(k); }, true, false, "full", kNoText,
         "link > device", kTold, ""},
        {"a FIFO nobody reads is neither waited for nor replaced",
         [](const FileKind&) { return mkfifo(kFile, 0644) == 0; }, false, false, kFile, kNoText, "fifo", kTold, ""},
        {"a folder in the file's place", [](const FileKind&) { return mkdir(kFile, 0755) == 0; }, false, false, kFile,
         kNoText, "folder", kTold, ""},
        {"stale temporaries go, and nothing else",
         [&](const FileKind& k) {
             for (const char* name : {"file.saving-Ab12Cd", "file.saving-Ab12C", "file.saving-Ab12Cd7",
                                      "file.saving-Ab_2Cd", "other.saving-Ab12Cd", "file.backup"})
                 writeFile(name, "keep");
             return old(kFile)(k) && writeFile("file.saving-Pl4yer", "") &&
                    chown("file.saving-Pl4yer", kPlayer, kPlayer) == 0 &&
                    symlink("file.backup", "file.saving-Zz99Zz") == 0 && mkdir("file.saving-Dd00Dd", 0755) == 0;
         },
         false, false, kFile, kNew, "file 644", kQuiet,
         "file.saving-Ab12C file.saving-Ab12Cd7 file.saving-Ab_2Cd file.saving-Dd00Dd file.saving-Pl4yer "
         "file.saving-Zz99Zz other.saving-Ab12Cd "},
        {"a save killed between writing and renaming keeps the old file; the next save clears up",
         [&](const FileKind& k) {
             if (!old(kFile)(k)) return false;
             constexpr int kNoKill = 3;
             const pid_t child = fork();
             if (child == 0) {
                 if (!killedAtRename()) _exit(kNoKill);
                 k.save(kFile);
                 _exit(0);
             }
             int status = 0;
             waitpid(child, &status, 0);
             // Nothing to show where the kill cannot be arranged.
             if (WIFEXITED(status) && WEXITSTATUS(status) == kNoKill) return false;
             const bool killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGSYS;
             between = std::string("between: ") + (killed ? "killed" : "not killed") +
                       (contentsOf(kFile) == k.oldText ? ", old kept" : ", old lost") + ", left " +
                       std::to_string(temporariesIn(".").size() / std::string("file.saving-XXXXXX ").size()) + "\n";
             return true;
         },
         false, false, kFile, kNew, "file 644", kQuiet, "", 0, "between: killed, old kept, left 1\n"},
        {"a folder the player may not write, a file the player may: rewritten in place",
         [&](const FileKind& k) { return chmod(".", 0755) == 0 && old(kFile)(k) && chown(kFile, kPlayer, kPlayer) == 0; },
         true, false, kFile, kNew, "file 644 player's", kQuiet, ""},
        {"a read-only file in the player's folder stays untouched, said",
         [&](const FileKind& k) {
             return chmod(".", 0755) == 0 && chown(".", kPlayer, kPlayer) == 0 && old(kFile)(k) &&
                    chown(kFile, kPlayer, kPlayer) == 0 && chmod(kFile, 0444) == 0;
         },
         true, false, kFile, kOld, "file 444 player's", kTold, ""},
        {"a file bind-mounted on its own: rewritten in place",
         [&](const FileKind& k) {
             return mkdir("store", 0755) == 0 && old("store/target")(k) && writeFile(kFile, "") &&
                    mount("store/target", kFile, nullptr, MS_BIND, nullptr) == 0;
         },
         false, true, "store/target", kNew, "file 644", kQuiet, ""},
        {"a full disk: the new text takes the old file's room",
         [&](const FileKind& k) {
             // One page: the old file fills it, a temporary cannot get another.
             return mkdir("disk", 0755) == 0 && mount("tmpfs", "disk", "tmpfs", 0, "size=4k") == 0 &&
                    old("disk/target")(k) && linkTo("disk/target")(k);
         },
         false, true, "disk/target", kNew, "link > file 644", kQuiet, ""},
        {"files may not grow past 10 bytes: the old file stays whole, said", old(kFile), false, false, kFile, kOld,
         "file 644", kTold, "", 10},
    };
    for (const FileKind& kind : kinds()) {
        for (const WriteCase& c : cases) {
            TemporaryDirectory dir;
            chmod(".", 0777);
            const std::string seen = inChild([&] { return runWrite(c, kind); });
            if (seen == "skipped") {
                std::printf("[ SKIPPED  ] %s, %s: this machine cannot set it up\n", kind.name, c.what);
                continue;
            }
            EXPECT_EQ(seen, expectedWrite(c, kind)) << kind.name << ": " << c.what;
        }
    }
}

// --- The reader ---

enum Read { kReadsIt, kNothing, kRefused };

struct ReadCase {
    const char* what;
    std::function<bool(const FileKind& kind)> setUp;
    bool asPlayer;
    // For the table, the replay and the settings: what their entry point makes of it.
    Read read[3];
    // What the line of a refusal says.
    const char* reason;
};

std::string runRead(const ReadCase& c, const FileKind& kind, Read expected) {
    if (!c.setUp(kind)) return "skipped";
    Said said;
    if (!said.ok()) return "no capture";
    if (c.asPlayer && !becomePlayer()) return "cannot become a player";
    const std::string read = kind.load(kFile);
    const std::string line = said.text();
    const std::string told = Said::told(line, kFile, kFile);
    if (read == kind.oldRead && told == "no") return "reads it";
    if (read == kind.nothingRead && told == "no") return "nothing";
    if (read == kind.nothingRead && told == "yes" && expected == kRefused) {
        // The line says why, in words a person acts on.
        return line.find(c.reason) != std::string::npos ? "refused" : "refused: " + line;
    }
    return read + ", told " + told;
}

std::string withCrLf(const std::string& text) {
    std::string out;
    for (char ch : text) out += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
    return out;
}

TEST(GameFiles, ReadingNeverWaitsNorCrawlsAndSaysWhyItRefused) {
    const auto old = [](const FileKind& k) { return writeFile(kFile, k.oldText); };
    const ReadCase cases[] = {
        {"a plain file", old, false, {kReadsIt, kReadsIt, kReadsIt}, ""},
        {"no file: only a replay asked for is missed", [](const FileKind&) { return true; }, false,
         {kNothing, kRefused, kNothing}, "No such file"},
        {"a byte-order mark before the text", [](const FileKind& k) { return writeFile(kFile, "\xEF\xBB\xBF" + k.oldText); },
         false, {kReadsIt, kReadsIt, kReadsIt}, ""},
        {"lines ending in CR LF", [](const FileKind& k) { return writeFile(kFile, withCrLf(k.oldText)); }, false,
         {kReadsIt, kReadsIt, kReadsIt}, ""},
        {"a FIFO nobody writes", [](const FileKind&) { return mkfifo(kFile, 0644) == 0; }, false,
         {kRefused, kRefused, kRefused}, "a FIFO (named pipe), not a regular file"},
        {"an endless device", [](const FileKind&) { return device("zero", 5) && symlink("zero", kFile) == 0; }, true,
         {kRefused, kRefused, kRefused}, "a device, not a regular file"},
        {"a folder", [](const FileKind&) { return mkdir(kFile, 0755) == 0; }, false, {kRefused, kRefused, kRefused},
         "a folder, not a file"},
        {"a huge sparse file: the table's entries come first, the others are no such file",
         [&](const FileKind& k) { return old(k) && truncate(kFile, 1L << 30) == 0; }, false,
         {kReadsIt, kRefused, kRefused}, "too large to be"},
        {"a file the player may not read", [&](const FileKind& k) { return old(k) && chmod(kFile, 0600) == 0; }, true,
         {kRefused, kRefused, kRefused}, "Permission denied"},
        {"a loop of symbolic links",
         [](const FileKind&) { return symlink("loop", kFile) == 0 && symlink(kFile, "loop") == 0; }, false,
         {kRefused, kRefused, kRefused}, "a loop of symbolic links"},
    };
    const char* const names[] = {"reads it", "nothing", "refused"};
    for (std::size_t k = 0; k < kinds().size(); ++k) {
        const FileKind& kind = kinds()[k];
        for (const ReadCase& c : cases) {
            TemporaryDirectory dir;
            chmod(".", 0777);
            const std::string seen = inChild([&] { return runRead(c, kind, c.read[k]); });
            if (seen == "skipped") {
                std::printf("[ SKIPPED  ] %s, %s: this machine cannot set it up\n", kind.name, c.what);
                continue;
            }
            EXPECT_EQ(seen, names[c.read[k]]) << kind.name << ": " << c.what;
        }
    }
}

}  // namespace
