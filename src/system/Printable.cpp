/*
 * Copies text into a message one UTF-8 character at a time, escaping what should not appear raw.
 * The decoder returns a length, or 0 for malformed bytes, and this decides how far the loop moves
 * and how much is escaped. The limit counts source characters, so escapes can make the result
 * longer.
 */
#include "system/Printable.h"

#include <cstdio>

namespace {

const char* const kCut = "...";

// The length of the well-formed UTF-8 character at `at` (1 to 4), its code in `code`;
// 0 when the bytes there are no such character.
std::size_t character(const std::string& text, std::size_t at, unsigned& code) {
    const unsigned char lead = static_cast<unsigned char>(text[at]);
    std::size_t length;
    unsigned least;
    if (lead < 0x80) return code = lead, 1;
    if (lead >= 0xC2 && lead <= 0xDF) length = 2, least = 0x80, code = lead & 0x1F;
    else if (lead >= 0xE0 && lead <= 0xEF) length = 3, least = 0x800, code = lead & 0x0F;
    else if (lead >= 0xF0 && lead <= 0xF4) length = 4, least = 0x10000, code = lead & 0x07;
    else return 0;
    if (at + length > text.size()) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        const unsigned char next = static_cast<unsigned char>(text[at + i]);
        if ((next & 0xC0) != 0x80) return 0;
        code = (code << 6) | (next & 0x3F);
    }
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    // The least value refuses overlong forms: E0 80 AF decodes to 0x2F, below 0x800, so it gives
    // 0.
    return code < least || code > 0x10FFFF || surrogate ? 0 : length;
}

// Control characters, and the marks that reorder or hide what follows them on a terminal.
bool shown(unsigned code) {
    if (code < 0x20 || (code >= 0x7F && code < 0xA0)) return false;
    if (code == 0xAD || (code >= 0x200B && code <= 0x200F) || (code >= 0x202A && code <= 0x202E)) return false;
    if ((code >= 0x2060 && code <= 0x2069) || code == 0xFEFF) return false;
    return true;
}

void escape(const std::string& text, std::size_t from, std::size_t length, std::string& out) {
    for (std::size_t i = from; i < from + length; ++i) {
        char hex[5];
        // Without the cast, a signed char holding 0xE9 would print as FFFFFFE9 and be cut to \xFF.
        std::snprintf(hex, sizeof hex, "\\x%02X", static_cast<unsigned char>(text[i]));
        out += hex;
    }
}

}  // namespace

std::string Printable::excerpt(const std::string& text, std::size_t limit) {
    std::string out;
    std::size_t characters = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        // Tested only while text remains, so a text of exactly `limit` characters gets no dots.
        if (characters == limit) return out + kCut;
        unsigned code = 0;
        const std::size_t length = character(text, at, code);
        if (length == 0) {
            escape(text, at, 1, out);
            // One byte only, so that a valid character right after a broken lead byte is still
            // found.
            ++at;
        } else {
            if (shown(code)) out.append(text, at, length);
            else escape(text, at, length, out);
            at += length;
        }
        ++characters;
    }
    return out;
}
