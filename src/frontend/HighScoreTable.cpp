#include "frontend/HighScoreTable.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "heroes/Player.h"

namespace {

constexpr mode_t kNewFileMode = 0666;
// As many links as the kernel follows before it gives up with ELOOP.
constexpr int kMaxLinks = 40;
const char* const kTemporaryLetters = "XXXXXX";
constexpr size_t kTemporaryLetterCount = 6;

// Walks the file's text token by token.
class Tokens {
public:
    explicit Tokens(const std::string& text) : text(text) {}

    // The next whitespace-separated token, its first kMaxTokenLength characters kept.
    // False at the end before any character. `cut` tells whether characters were dropped.
    bool next(std::string& token, bool& cut) {
        token.clear();
        cut = false;
        while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
        if (at == text.size()) return false;
        for (; at < text.size() && !std::isspace(static_cast<unsigned char>(text[at])); ++at) {
            if (static_cast<int>(token.size()) < HighScoreTable::kMaxTokenLength) token.push_back(text[at]);
            else cut = true;
        }
        return true;
    }

    // A whole token of optional sign and decimal digits that fits an int.
    bool nextInt(int& value) {
        std::string token;
        bool cut;
        if (!next(token, cut) || cut) return false;
        size_t digits = (token[0] == '+' || token[0] == '-') ? 1 : 0;
        if (digits == token.size()) return false;
        for (size_t i = digits; i < token.size(); ++i)
            if (!std::isdigit(static_cast<unsigned char>(token[i]))) return false;
        errno = 0;
        const long long parsed = std::strtoll(token.c_str(), nullptr, 10);
        if (errno == ERANGE || parsed < INT_MIN || parsed > INT_MAX) return false;
        value = static_cast<int>(parsed);
        return true;
    }

    bool nextScore(Score& score) {
        bool cut;
        int class1, class2;
        if (!next(score.player1Name, cut) || !next(score.player2Name, cut)) return false;
        if (!nextInt(class1) || !nextInt(class2) || !nextInt(score.points)) return false;
        score.player1Class = HighScoreTable::convertClass(class1);
        score.player2Class = HighScoreTable::convertClass(class2);
        return true;
    }

private:
    const std::string& text;
    size_t at = 0;
};

// At most kMaxFileBytes of a regular file. Opening never waits (a FIFO would
// wait for a writer) and devices such as /dev/zero are not read at all.
std::string readBounded(const std::string& path) {
    std::string text;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return text;
    struct stat info;
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        char buffer[4096];
        while (static_cast<long>(text.size()) < HighScoreTable::kMaxFileBytes) {
            const size_t wanted = std::min(sizeof buffer, static_cast<size_t>(HighScoreTable::kMaxFileBytes) - text.size());
            const ssize_t got = read(fd, buffer, wanted);
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) break;
            text.append(buffer, static_cast<size_t>(got));
        }
    }
    close(fd);
    return text;
}

std::string formatted(const std::vector<Score>& scores) {
    std::string text;
    for (const Score& score : scores) {
        char numbers[48];
        std::snprintf(numbers, sizeof numbers, " %d %d %d\n", HighScoreTable::convertClass(score.player1Class),
                      HighScoreTable::convertClass(score.player2Class), score.points);
        text += score.player1Name + " " + score.player2Name + numbers;
    }
    return text;
}

std::string folderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string nameOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The file a chain of symbolic links ends at, which may not exist yet. Replacing
// the link itself would cut it from the table it points to.
std::string finalTarget(std::string path) {
    for (int hop = 0; hop < kMaxLinks; ++hop) {
        char link[PATH_MAX];
        const ssize_t length = readlink(path.c_str(), link, sizeof link);
        if (length < 0 || length == static_cast<ssize_t>(sizeof link)) break;
        const std::string to(link, static_cast<size_t>(length));
        path = to[0] == '/' ? to : folderOf(path) + "/" + to;
    }
    return path;
}

bool writeAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t wrote = write(fd, text.data() + done, text.size() - done);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) return false;
        done += static_cast<size_t>(wrote);
    }
    return true;
}

bool isOurTemporary(const std::string& entry, const std::string& prefix) {
    if (entry.size() != prefix.size() + kTemporaryLetterCount || entry.compare(0, prefix.size(), prefix) != 0)
        return false;
    for (size_t i = prefix.size(); i < entry.size(); ++i)
        if (!std::isalnum(static_cast<unsigned char>(entry[i]))) return false;
    return true;
}

// A save killed between writing its temporary and renaming it leaves the
// temporary behind. Only files named exactly as ours, that we own, go.
void removeStaleTemporaries(const std::string& target) {
    const std::string folder = folderOf(target);
    const std::string prefix = nameOf(target) + HighScoreTable::kTemporaryInfix;
    DIR* dir = opendir(folder.c_str());
    if (!dir) return;
    while (const dirent* entry = readdir(dir)) {
        if (!isOurTemporary(entry->d_name, prefix)) continue;
        struct stat info;
        if (fstatat(dirfd(dir), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode) &&
            info.st_uid == geteuid())
            unlinkat(dirfd(dir), entry->d_name, 0);
    }
    closedir(dir);
}

mode_t usualNewFileMode() {
    const mode_t mask = umask(0);
    umask(mask);
    return kNewFileMode & ~mask;
}

enum class Replaced { kDone, kImpossible, kFailed };

// The new table in a temporary beside the target, on disk, then renamed over it:
// the target holds the old table or the new one, never a part. kImpossible when
// no temporary can be made there or the target cannot be renamed over (a
// bind-mounted file), so the caller may still rewrite it in place.
Replaced replaceThroughTemporary(const std::string& target, const std::string& text, const struct stat* old) {
    std::string temporary = target + HighScoreTable::kTemporaryInfix + kTemporaryLetters;
    const int fd = mkostemp(&temporary[0], O_CLOEXEC);
    if (fd < 0) return Replaced::kImpossible;
    if (fchmod(fd, old ? old->st_mode & 07777 : usualNewFileMode()) != 0) {
        close(fd);
        unlink(temporary.c_str());
        return Replaced::kImpossible;
    }
    if (old && fchown(fd, old->st_uid, old->st_gid) != 0) {
        // Only root may give a file away; the table then belongs to whoever saved it.
    }
    bool ok = writeAll(fd, text) && fsync(fd) == 0;
    int error = errno;
    if (close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        unlink(temporary.c_str());
        errno = error;
        return Replaced::kFailed;
    }
    if (rename(temporary.c_str(), target.c_str()) != 0) {
        unlink(temporary.c_str());
        return Replaced::kImpossible;
    }
    // The rename itself must reach the disk too.
    const int folder = ::open(folderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        fsync(folder);
        close(folder);
    }
    return Replaced::kDone;
}

// The old way: truncate, write, flush to disk. Not all-or-nothing, but it works
// where nothing but the file itself may be written, and keeps a device a device.
// `fd` is the target already open for writing, or -1 to create it.
bool rewriteInPlace(const std::string& target, int fd, const std::string& text) {
    const int own = fd < 0 ? ::open(target.c_str(), O_WRONLY | O_CREAT | O_NOCTTY | O_CLOEXEC, kNewFileMode) : -1;
    if (fd < 0) fd = own;
    if (fd < 0) return false;
    struct stat info;
    const bool regular = fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    // Devices cannot be truncated or synced, and need not be.
    bool ok = (!regular || ftruncate(fd, 0) == 0) && writeAll(fd, text) && (!regular || fsync(fd) == 0);
    int error = errno;
    if (own >= 0 && close(own) != 0 && ok) {
        ok = false;
        error = errno;
    }
    errno = error;
    return ok;
}

void reportUnsaved(const std::string& target, int error) {
    std::fprintf(stderr, "The high scores could not be saved to %s: %s\n", target.c_str(), std::strerror(error));
}

}  // namespace

int HighScoreTable::convertClass(int code) {
    if (code == kFileRogue) return Player::kRogue;
    if (code == kFileMage) return Player::kMage;
    return code;
}

void HighScoreTable::open() {
    scores.clear();
    const std::string text = readBounded(path);
    Tokens tokens(text);
    Score score;
    while (static_cast<int>(scores.size()) < kMaxEntries && tokens.nextScore(score)) scores.push_back(score);
}

bool HighScoreTable::save() const {
    const std::string target = finalTarget(path);
    const std::string text = formatted(scores);
    // Opening it for writing tells whether the player may write the table at all
    // (mode, read-only disk, a FIFO nobody reads) before anything is changed.
    const int fd = ::open(target.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0 && errno != ENOENT) {
        reportUnsaved(target, errno);
        return false;
    }
    struct stat old;
    const bool exists = fd >= 0 && fstat(fd, &old) == 0;
    // Anything but a regular file (/dev/null, say) is written where it is, never replaced.
    if (fd < 0 || (exists && S_ISREG(old.st_mode))) {
        removeStaleTemporaries(target);
        const Replaced replaced = replaceThroughTemporary(target, text, exists ? &old : nullptr);
        if (replaced != Replaced::kImpossible) {
            const int error = errno;
            if (fd >= 0) close(fd);
            if (replaced == Replaced::kFailed) reportUnsaved(target, error);
            return replaced == Replaced::kDone;
        }
    }
    const bool saved = rewriteInPlace(target, fd, text);
    const int error = errno;
    if (fd >= 0) close(fd);
    if (!saved) reportUnsaved(target, error);
    return saved;
}
