/*
 * Reads a whole file into a string under the limits its Kind sets. The path is checked first by
 * name and again through the open descriptor, since it may change in between. The read loop then
 * takes at most one byte more than the bound, and that extra byte decides between refusing the
 * file and cutting it. Each refusal leaves the text empty and gives its reason through line().
 */
#include "system/FileReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "system/Printable.h"

namespace {

const char* const kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::size_t kByteOrderMarkLength = 3;
constexpr std::size_t kKibi = 1024;
constexpr std::size_t kChunk = 64 * kKibi;

std::string line(const std::string& path, const std::string& reason) {
    return Printable::excerpt(path, Printable::kPath) + ": " + reason;
}

// strerror, with the cases a person can act on said plainly.
std::string reasonFor(int error) {
    if (error == ELOOP) return "a loop of symbolic links";
    return std::strerror(error);
}

}  // namespace

// A unit is used only when it divides the size exactly: 65536 gives "64 KiB", while 1536 stays
// "1536 bytes".
std::string FileReader::size(std::size_t bytes) {
    if (bytes >= kKibi * kKibi && bytes % (kKibi * kKibi) == 0) return std::to_string(bytes / (kKibi * kKibi)) + " MiB";
    if (bytes >= kKibi && bytes % kKibi == 0) return std::to_string(bytes / kKibi) + " KiB";
    return std::to_string(bytes) + " bytes";
}

const char* FileReader::notAFile(unsigned mode) {
    if (S_ISREG(mode)) return "";
    if (S_ISDIR(mode)) return "a folder, not a file";
    if (S_ISFIFO(mode)) return "a FIFO (named pipe), not a regular file";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device, not a regular file";
    if (S_ISSOCK(mode)) return "a socket, not a regular file";
    return "not a regular file";
}

FileReader::Status FileReader::read(const std::string& path, const Kind& kind, std::string& text, std::string& why) {
    text.clear();
    why.clear();
    // Looked at before it is opened: opening a device may already do something.
    struct stat info;
    if (stat(path.c_str(), &info) != 0) {
        // Saved first, because building the message may change errno, which still has to tell
        // missing from refused.
        const int error = errno;
        why = line(path, reasonFor(error));
        return error == ENOENT ? kMissing : kRefused;
    }
    const std::string tooLarge = "larger than " + size(kind.maxBytes) + ", too large to be " + kind.name;
    if (!S_ISREG(info.st_mode)) {
        why = line(path, notAFile(info.st_mode));
        return kRefused;
    }
    // Refuses an oversized file before opening it. With keepStart the size does not matter here,
    // as the text is cut after reading.
    if (!kind.keepStart && static_cast<unsigned long long>(info.st_size) > kind.maxBytes) {
        why = line(path, tooLarge);
        return kRefused;
    }
    // Not waiting is still asked for: what was a file a moment ago may be a FIFO now.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        why = line(path, reasonFor(errno));
        return kRefused;
    }
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        why = line(path, notAFile(info.st_mode));
        close(fd);
        return kRefused;
    }
    // One byte past the bound tells a file that grew beyond it while it was read.
    const std::size_t wanted = kind.maxBytes + 1;
    // The spare byte lets the end of the file show without growing the buffer: a 10-byte file gets
    // 11 bytes, the first read fills 10 and the next returns 0.
    text.resize(std::min(wanted, static_cast<std::size_t>(info.st_size) + 1));
    std::size_t got = 0;
    int error = 0;
    while (got < wanted) {
        // Reached when the file holds more than its reported size, as when it is being appended
        // to. Growth stops at wanted, so the loop ends even on a file without end.
        if (got == text.size()) text.resize(std::min(wanted, text.size() + kChunk));
        const ssize_t n = ::read(fd, &text[got], text.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) error = errno;
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    close(fd);
    text.resize(got);
    if (error != 0) {
        text.clear();
        why = line(path, reasonFor(error));
        return kRefused;
    }
    // Exactly maxBytes is still accepted; the one byte beyond it is the sign of a longer file.
    if (got > kind.maxBytes) {
        if (!kind.keepStart) {
            text.clear();
            why = line(path, tooLarge);
            return kRefused;
        }
        text.resize(kind.maxBytes);
    }
    // Runs after the cut, so a marked file may come out three bytes shorter than the bound. A text
    // under three bytes simply does not match.
    if (kind.text && text.compare(0, kByteOrderMarkLength, kByteOrderMark) == 0) text.erase(0, kByteOrderMarkLength);
    return kRead;
}
