#pragma once

#include <string>

// Writes whole files so that a crash or a failed write never leaves half of one:
// the text goes to a temporary file beside the real one, reaches the disk, and is
// renamed over it. The file then holds either the old text or the new.
class AtomicFile {
public:
    // False with the reason (errno text) when the file could not be replaced.
    static bool write(const std::string& path, const std::string& text, std::string& why);
};
