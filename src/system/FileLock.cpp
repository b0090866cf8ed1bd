#include "system/FileLock.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

#include "system/FileReader.h"
#include "system/Printable.h"

namespace {

constexpr mode_t kNewFileMode = 0666;
constexpr int kRetryMilliseconds = 10;

bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Any open file can be locked: reading or writing, whichever the player may.
int openForLock(const std::string& path) {
    const int flags = O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CREAT | flags, kNewFileMode);
    if (fd >= 0 || errno != EACCES) return fd;
    const int writable = ::open(path.c_str(), O_WRONLY | flags);
    // Not there and not to be made: the first refusal says why.
    if (writable < 0 && errno == ENOENT) errno = EACCES;
    return writable;
}

}  // namespace

FileLock::FileLock(const std::string& path) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kPatienceMilliseconds);
    const std::string shown = Printable::excerpt(path, Printable::kPath) + ": ";
    for (;;) {
        // Opening a FIFO or a device may already do something; neither is ours to lock.
        struct stat named;
        if (stat(path.c_str(), &named) == 0 && !S_ISREG(named.st_mode)) {
            reason = shown + FileReader::notAFile(named.st_mode);
            return;
        }
        const int file = openForLock(path);
        if (file < 0) {
            reason = shown + std::strerror(errno);
            return;
        }
        while (flock(file, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            if (error == EINTR) continue;
            const bool late = std::chrono::steady_clock::now() >= deadline;
            if (error != EWOULDBLOCK || late) {
                close(file);
                reason = shown + (late ? "another game kept it locked for " +
                                             std::to_string(kPatienceMilliseconds / 1000) + " seconds"
                                       : std::string(std::strerror(error)));
                return;
            }
            poll(nullptr, 0, kRetryMilliseconds);
        }
        struct stat locked;
        if (fstat(file, &locked) == 0 && stat(path.c_str(), &named) == 0 && sameFile(locked, named)) {
            fd = file;
            return;
        }
        // Replaced while we waited: the new file is the one to lock.
        close(file);
    }
}

FileLock::~FileLock() {
    if (fd >= 0) close(fd);
}
