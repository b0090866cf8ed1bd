// libFuzzer target: whatever ./highscores holds, reading it never fails in memory,
// keeps at most five entries of sensible tokens, and what is saved reads back the same.
#include <unistd.h>

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "frontend/HighScoreTable.h"

namespace {

void require(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "high-score table: %s\n", what);
    std::abort();
}

bool plainToken(const std::string& token) {
    if (token.empty() || static_cast<int>(token.size()) > HighScoreTable::kMaxTokenLength) return false;
    for (char c : token)
        if (std::isspace(static_cast<unsigned char>(c))) return false;
    return true;
}

char workDir[] = "/tmp/highscores-fuzz-XXXXXX";

void removeWorkDir() {
    unlink("highscores");
    rmdir(workDir);
}

}  // namespace

// The table reads and writes ./highscores: work in a directory of our own.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (!mkdtemp(workDir) || chdir(workDir) != 0) std::abort();
    std::atexit(removeWorkDir);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::FILE* file = std::fopen("highscores", "wb");
    if (!file) std::abort();
    if (size) std::fwrite(data, 1, size, file);
    std::fclose(file);

    HighScoreTable table;
    table.open();
    require(table.scores.size() <= static_cast<size_t>(HighScoreTable::kMaxEntries), "more than five entries");
    for (const Score& score : table.scores)
        require(plainToken(score.player1Name) && plainToken(score.player2Name), "a name that is no plain token");

    table.save();
    HighScoreTable again;
    again.open();
    require(again.scores.size() == table.scores.size(), "saved table reads back with another size");
    for (size_t i = 0; i < table.scores.size(); ++i) {
        const Score& a = table.scores[i];
        const Score& b = again.scores[i];
        require(a.points == b.points && a.player1Class == b.player1Class && a.player2Class == b.player2Class &&
                    a.player1Name == b.player1Name && a.player2Name == b.player2Name,
                "saved entry reads back different");
    }
    return 0;
}
