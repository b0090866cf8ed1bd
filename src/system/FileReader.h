#pragma once

#include <cstddef>
#include <string>

// Reads every file the game takes in: the high-score table, replays and demos, the
// settings, the pictures, sounds and font. Only regular files are read; a FIFO, a device or a folder is refused
// before it is opened, and opening never waits. Reading stops at the bound of the
// kind of file, so a huge or endless file costs a blink. A refusal says why in one line.
class FileReader {
public:
    // What one kind of file may be.
    struct Kind {
        // For messages: "a replay".
        const char* name;
        std::size_t maxBytes;
        // Past maxBytes: true keeps the start (what matters comes first), false refuses the file.
        bool keepStart;
        // Text drops a leading UTF-8 byte-order mark (editors add one); other files are kept as they are.
        bool text = true;
    };

    enum Status { kRead, kMissing, kRefused };

    // The file's bytes. Unless kRead, `why` holds "<path>: <reason>"; kMissing is a file
    // that is not there at all.
    static Status read(const std::string& path, const Kind& kind, std::string& text, std::string& why);

    // "8 MiB", "64 KiB", "300 bytes": a size as a person reads it.
    static std::string size(std::size_t bytes);
    // What a file of this mode (st_mode) is when it is no regular file, "" when it is one.
    static const char* notAFile(unsigned mode);
};
