#pragma once

#include <cstddef>
#include <string>

// What a message may show of text it did not make itself (a file's contents, a
// setting, a path): control bytes, broken UTF-8 and the invisible characters that
// turn text around are shown as \xHH, and a long text is cut, so that a message stays
// one short line whatever it quotes.
class Printable {
public:
    // Enough of a value or a name to recognise it.
    static constexpr std::size_t kShort = 40;
    // Paths are shown nearly whole: a person acts on them.
    static constexpr std::size_t kPath = 200;

    // At most `limit` characters of `text`, then "..." when it is longer.
    static std::string excerpt(const std::string& text, std::size_t limit = kShort);
};
