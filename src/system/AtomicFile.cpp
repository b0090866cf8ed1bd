/*
 * Writes the text to a temporary, syncs it and renames it over the target; a failure at any step
 * removes the temporary and leaves the target as it was.
 */
#include "system/AtomicFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr mode_t kNewFileMode = 0666;

// The old file's permissions, or the usual ones for a new file.
mode_t modeFor(const std::string& path) {
    struct stat old;
    if (stat(path.c_str(), &old) == 0) return old.st_mode & 07777;
    // The mask can be read only by setting it, so it is put back at once. With 022, 0666 becomes
    // 0644.
    const mode_t mask = umask(0);
    umask(mask);
    return kNewFileMode & ~mask;
}

bool writeAll(int fd, const std::string& text) {
    const char* at = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, at, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        at += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

bool AtomicFile::write(const std::string& path, const std::string& text, std::string& why) {
    // Beside the real file: rename is only atomic within one file system.
    std::string pattern = path + ".XXXXXX";
    std::vector<char> temp(pattern.begin(), pattern.end());
    temp.push_back('\0');
    const int fd = mkstemp(temp.data());
    if (fd < 0) {
        why = std::strerror(errno);
        return false;
    }
    // The sync must come before the rename, or a crash could leave the new name on data that never
    // reached the disk.
    bool ok = fchmod(fd, modeFor(path)) == 0 && writeAll(fd, text) && fsync(fd) == 0;
    // Taken now, because close() and unlink() may overwrite errno; the first failure is the one
    // reported.
    int error = ok ? 0 : errno;
    if (close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (ok && std::rename(temp.data(), path.c_str()) != 0) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        unlink(temp.data());
        why = std::strerror(error ? error : EIO);
    }
    return ok;
}
