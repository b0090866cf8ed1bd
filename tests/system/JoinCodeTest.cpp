/*
 * Checks the two forms of a join code: eight bare upper-case characters, which read and make give,
 * and the same with a dash in the middle, for showing.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "system/JoinCode.h"

namespace {

TEST(JoinCode, IsReadInAnyCaseWithOrWithoutItsDashAndNothingElse) {
    const struct {
        const char* typed;
        const char* read;
    } cases[] = {
        {"K7QM-4XWZ", "K7QM4XWZ"}, {"k7qm4xwz", "K7QM4XWZ"}, {" k7qm 4xwz ", "K7QM4XWZ"},
        {"K7QM-4XW", ""},           // too short
        {"K7QM-4XWZA", ""},         // too long
        {"K7QM-4XW0", ""},          // 0, O, 1 and I are not used
        {"K7QM-4XWO", ""},          {"K1QM-4XWZ", ""}, {"KIQM-4XWZ", ""}, {"K7QM_4XWZ", ""}, {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(JoinCode::read(c.typed), c.read) << c.typed;
    EXPECT_EQ(JoinCode::shown("K7QM4XWZ"), "K7QM-4XWZ");
}

TEST(JoinCode, FreshCodesAreWellFormedAndDiffer) {
    EXPECT_EQ(std::strlen(JoinCode::kAlphabet), 32u);
    std::set<std::string> seen;
    for (int i = 0; i < 50; ++i) {
        const std::string code = JoinCode::make();
        // A code that reads back unchanged has the right length, case and letters.
        EXPECT_EQ(JoinCode::read(code), code);
        seen.insert(code);
    }
    // Eight characters from 32 give 2^40 codes, so a repeat among 50 is next to impossible by
    // chance.
    EXPECT_EQ(seen.size(), 50u);
}

}  // namespace
