#pragma once

#include <string>

// An advisory lock (flock) on a file, held from construction to destruction, that
// every copy of the game takes before it reads a file to change and write it back:
// two games saving at once then each see what the other saved. The lock is on the
// file itself, made empty if missing; as each save renames a new file over the old,
// it is taken again until the name still means the file that is locked.
class FileLock {
public:
    // Another game saves in a blink; one stopped mid-save is not waited for longer.
    static constexpr int kPatienceMilliseconds = 5000;

    explicit FileLock(const std::string& path);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    bool held() const { return fd >= 0; }
    // Unless held: "<path>: <reason>".
    const std::string& why() const { return reason; }

private:
    int fd = -1;
    std::string reason;
};
