/*
 * Makes, reads and shows join codes in one plain form, eight upper-case characters without a dash.
 * make and read both return an empty string when they have no code to give.
 */
#include "system/JoinCode.h"

#include <sodium.h>

#include <cstring>

const char* const JoinCode::kAlphabet = "23456789ABCDEFGHJKLMNPQRSTUVWXYZ";

namespace {
char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
}  // namespace

std::string JoinCode::make() {
    // sodium_init is safe to call again; it only fails without a random source.
    if (sodium_init() < 0) return std::string();
    std::string code;
    for (int i = 0; i < kLength; ++i) code += kAlphabet[randombytes_uniform(32)];
    return code;
}

// strchr also finds the terminating zero, so a NUL is turned away first.
bool JoinCode::takes(char c) { return c != '\0' && std::strchr(kAlphabet, upper(c)) != nullptr; }

std::string JoinCode::read(const std::string& typed) {
    std::string code;
    for (char c : typed) {
        if (c == '-' || c == ' ') continue;
        // The length is tested before adding, so a ninth character refuses the whole text.
        if (!takes(c) || code.size() == kLength) return std::string();
        code += upper(c);
    }
    return code.size() == kLength ? code : std::string();
}

std::string JoinCode::shown(const std::string& code) {
    return code.size() == kLength ? code.substr(0, kLength / 2) + "-" + code.substr(kLength / 2) : code;
}
