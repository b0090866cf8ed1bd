#pragma once

#include <string>

// The code a host gives its partner, by voice or message, so that only that partner
// may join: 8 characters from 32 that cannot be taken for one another (no 0 and O,
// no 1 and I), 40 bits, shown as "ABCD-EFGH". Typed in any case, with or without the
// dash and spaces.
class JoinCode {
public:
    static constexpr int kLength = 8;
    static const char* const kAlphabet;

    // A fresh code from the system's random source.
    static std::string make();
    // The code in `typed` as "ABCDEFGH", or "" when it is none (the wrong length, or a
    // character outside the alphabet).
    static std::string read(const std::string& typed);
    // A code of `read`'s form with its dash, for showing.
    static std::string shown(const std::string& code);
    // Whether `c` may be part of a code as typed (in any case).
    static bool takes(char c);
};
