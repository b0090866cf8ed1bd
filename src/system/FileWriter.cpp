#include "system/FileWriter.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <ctime>
#include <cstring>

#include "system/Printable.h"

namespace {

constexpr mode_t kNewFileMode = 0666;
// As many links as the kernel follows before it gives up with ELOOP.
constexpr int kMaxLinks = 40;
const char* const kTemporaryLetters = "XXXXXX";
// A temporary this old is stale whoever may hold it, where its lock cannot be tried.
constexpr time_t kOldestSaveSeconds = 3600;
// Each new temporary lost to another save's clean-up is made again, this often.
constexpr int kTemporaryAttempts = 8;
constexpr std::size_t kTemporaryLetterCount = 6;
// A FIFO's or a device's reader that takes nothing for this long has gone away.
constexpr int kStallMilliseconds = 1000;

std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string nameOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The file a chain of symbolic links ends at, which may not exist yet. Replacing
// the link itself would cut it from the file it points to.
std::string finalTarget(std::string path) {
    for (int hop = 0; hop < kMaxLinks; ++hop) {
        char link[PATH_MAX];
        const ssize_t length = readlink(path.c_str(), link, sizeof link);
        if (length <= 0 || length == static_cast<ssize_t>(sizeof link)) break;
        const std::string to(link, static_cast<std::size_t>(length));
        path = to[0] == '/' ? to : folderOf(path) + "/" + to;
    }
    return path;
}

// From the fd's offset on. A FIFO or device that has no room waits for its reader, a while.
bool writeAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t wrote = ::write(fd, text.data() + done, text.size() - done);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd room = {fd, POLLOUT, 0};
            const int ready = poll(&room, 1, kStallMilliseconds);
            if (ready > 0 || (ready < 0 && errno == EINTR)) continue;
            if (ready == 0) errno = ETIMEDOUT;
            return false;
        }
        if (wrote <= 0) {
            if (wrote == 0) errno = EIO;
            return false;
        }
        done += static_cast<std::size_t>(wrote);
    }
    return true;
}

bool isOurTemporary(const std::string& entry, const std::string& prefix) {
    if (entry.size() != prefix.size() + kTemporaryLetterCount || entry.compare(0, prefix.size(), prefix) != 0)
        return false;
    for (std::size_t i = prefix.size(); i < entry.size(); ++i)
        if (!std::isalnum(static_cast<unsigned char>(entry[i]))) return false;
    return true;
}

bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// A temporary's writer holds a lock on it until it is renamed, so that no other
// save takes it for a killed save's leftover.
int openTemporary(int folder, const char* name) {
    const int flags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    int fd = openat(folder, name, O_RDONLY | flags);
    if (fd < 0 && errno == EACCES) fd = openat(folder, name, O_WRONLY | flags);
    return fd;
}

// Removes the temporary if its writer is gone: nobody holds its lock. Where the lock
// cannot be tried, only one older than any save is taken for stale.
void removeIfWriterGone(int folder, const char* name, const struct stat& info) {
    const int fd = openTemporary(folder, name);
    if (fd < 0) {
        if (time(nullptr) - info.st_mtime > kOldestSaveSeconds) unlinkat(folder, name, 0);
        return;
    }
    struct stat opened;
    bool gone = flock(fd, LOCK_EX | LOCK_NB) == 0;
    if (!gone && errno != EWOULDBLOCK) gone = time(nullptr) - info.st_mtime > kOldestSaveSeconds;
    // Removed while held, so that its writer, which checks its name once it holds
    // the lock, never writes to a temporary already gone.
    if (gone && fstat(fd, &opened) == 0 && sameFile(opened, info)) unlinkat(folder, name, 0);
    close(fd);
}

// A save killed between writing its temporary and renaming it leaves the
// temporary behind. Only files named exactly as ours, that we own, whose writer
// is gone, go.
void removeStaleTemporaries(const std::string& target) {
    const std::string prefix = nameOf(target) + FileWriter::kTemporaryInfix;
    DIR* dir = opendir(folderOf(target).c_str());
    if (!dir) return;
    while (const dirent* entry = readdir(dir)) {
        if (!isOurTemporary(entry->d_name, prefix)) continue;
        struct stat info;
        if (fstatat(dirfd(dir), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode) &&
            info.st_uid == geteuid())
            removeIfWriterGone(dirfd(dir), entry->d_name, info);
    }
    closedir(dir);
}

// A new temporary, locked, that is still ours once locked: another save's clean-up
// may have taken it between its making and its lock.
int makeTemporary(std::string& temporary, const std::string& target) {
    for (int attempt = 0; attempt < kTemporaryAttempts; ++attempt) {
        temporary = target + FileWriter::kTemporaryInfix + kTemporaryLetters;
        const int fd = mkostemp(&temporary[0], O_CLOEXEC);
        if (fd < 0) return fd;
        const bool locked = flock(fd, LOCK_EX | LOCK_NB) == 0;
        // A file system without locks: nothing can be told, nothing is taken either.
        if (!locked && errno != EWOULDBLOCK) return fd;
        struct stat made, named;
        if (locked && fstat(fd, &made) == 0 && stat(temporary.c_str(), &named) == 0 && sameFile(made, named))
            return fd;
        close(fd);
    }
    errno = EAGAIN;
    return -1;
}

mode_t usualNewFileMode() {
    const mode_t mask = umask(0);
    umask(mask);
    return kNewFileMode & ~mask;
}

// The rename or the new file's name must reach the disk too.
void syncFolder(const std::string& target) {
    const int folder = ::open(folderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) return;
    fsync(folder);
    close(folder);
}

// The old file's owner where we may give it: all of it as root, the group for a
// player of that group (a table shared by a group of players stays theirs).
void keepOwner(int fd, const struct stat& old) {
    if (old.st_uid == geteuid() && old.st_gid == getegid()) return;
    if (fchown(fd, old.st_uid, old.st_gid) == 0) return;
    if (fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0) {
        // The file then belongs to whoever saved it.
    }
}

enum class Replaced { kDone, kImpossible, kFailed };

// The new text in a temporary beside the target, on disk, then renamed over it.
// kImpossible when no temporary can be made there or the target cannot be renamed
// over (a bind-mounted file); kFailed when the temporary could not be written.
// errno tells why either way.
Replaced replaceThroughTemporary(const std::string& target, const std::string& text, const struct stat* old) {
    std::string temporary;
    const int fd = makeTemporary(temporary, target);
    if (fd < 0) return Replaced::kImpossible;
    // The owner first: giving a file away clears its set-id bits.
    if (old) keepOwner(fd, *old);
    if (fchmod(fd, old ? old->st_mode & 07777 : usualNewFileMode()) != 0) {
        const int error = errno;
        close(fd);
        unlink(temporary.c_str());
        errno = error;
        return Replaced::kImpossible;
    }
    // Closed, and so unlocked, only once renamed: fsync has said all there is to say.
    const bool ok = writeAll(fd, text) && fsync(fd) == 0;
    if (ok && rename(temporary.c_str(), target.c_str()) == 0) {
        close(fd);
        syncFolder(target);
        return Replaced::kDone;
    }
    const int error = errno;
    unlink(temporary.c_str());
    close(fd);
    errno = error;
    return ok ? Replaced::kImpossible : Replaced::kFailed;
}

// The temporary could not be written for want of room, which the old file may still have.
bool noRoom(int error) { return error == ENOSPC || error == EDQUOT || error == EFBIG; }

// Whether `bytes` may be written to a regular file from its start without
// running out of room halfway: the blocks are reserved first (which changes no
// byte of the file) and the process's own file size limit is looked at.
bool roomFor(int fd, std::size_t bytes) {
    struct rlimit limit;
    if (getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY && bytes > limit.rlim_cur) {
        errno = EFBIG;
        return false;
    }
    if (bytes == 0 || fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(bytes)) == 0) return true;
    // File systems that cannot reserve are written all the same.
    return errno == EOPNOTSUPP || errno == ENOSYS;
}

// The old way: overwrite from the start, then cut the file to the new length. Not
// all-or-nothing, but it works where nothing but the file itself may be written,
// needs no room beyond the file's own, and keeps a device a device.
// `fd` is the target already open for writing, or -1 to make it.
bool rewriteInPlace(const std::string& target, int fd, const std::string& text) {
    const int own = fd < 0 ? ::open(target.c_str(), O_WRONLY | O_CREAT | O_NOCTTY | O_CLOEXEC, kNewFileMode) : -1;
    if (fd < 0) fd = own;
    if (fd < 0) return false;
    struct stat info;
    const bool regular = fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    // Devices cannot be cut or synced, and need not be.
    bool ok = !regular || (roomFor(fd, text.size()) && lseek(fd, 0, SEEK_SET) == 0);
    ok = ok && writeAll(fd, text);
    ok = ok && (!regular || (ftruncate(fd, static_cast<off_t>(text.size())) == 0 && fsync(fd) == 0));
    int error = errno;
    if (own >= 0 && close(own) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (ok && own >= 0) syncFolder(target);
    errno = error;
    return ok;
}

// strerror, with the cases a person can act on said plainly.
std::string reasonFor(const std::string& target, int error) {
    struct stat info;
    if (error == ENXIO && stat(target.c_str(), &info) == 0 && S_ISFIFO(info.st_mode)) return "a FIFO nobody reads";
    if (error == EISDIR) return "a folder, not a file";
    if (error == ELOOP) return "a loop of symbolic links";
    if (error == ETIMEDOUT) return "its reader took nothing for a second";
    return std::strerror(error);
}

bool failed(const std::string& target, int error, std::string& why) {
    why = Printable::excerpt(target, Printable::kPath) + ": " + reasonFor(target, error);
    return false;
}

}  // namespace

bool FileWriter::write(const std::string& path, const std::string& text, std::string& why) {
    why.clear();
    if (path.empty()) return failed(path, ENOENT, why);
    const std::string target = finalTarget(path);
    // Opening it for writing tells whether the player may write the file at all
    // (its mode, a read-only disk, a FIFO nobody reads) before anything is changed.
    const int fd = ::open(target.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0 && errno != ENOENT) return failed(target, errno, why);
    struct stat old;
    const bool exists = fd >= 0 && fstat(fd, &old) == 0;
    // Anything but a regular file (/dev/null, say) is written where it is, never replaced.
    if (fd < 0 || (exists && S_ISREG(old.st_mode))) {
        removeStaleTemporaries(target);
        const Replaced replaced = replaceThroughTemporary(target, text, exists ? &old : nullptr);
        const int error = errno;
        // A full disk may still take the new text in the old file's own room.
        const bool inPlace = replaced == Replaced::kImpossible || (exists && noRoom(error));
        if (!inPlace) {
            if (fd >= 0) close(fd);
            return replaced == Replaced::kDone || failed(target, error, why);
        }
    }
    const bool written = rewriteInPlace(target, fd, text);
    const int error = errno;
    if (fd >= 0) close(fd);
    return written || failed(target, error, why);
}
