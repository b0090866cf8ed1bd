#include "frontend/HighScoreTable.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "heroes/Player.h"

namespace {

constexpr mode_t kNewFileMode = 0666;

// The next whitespace-separated token, its first kMaxTokenLength characters kept.
// False at end of file before any character. `cut` tells whether characters were dropped.
bool readToken(std::FILE* file, std::string& token, bool& cut) {
    token.clear();
    cut = false;
    int c;
    do {
        c = std::getc(file);
    } while (c != EOF && std::isspace(c));
    if (c == EOF) return false;
    while (c != EOF && !std::isspace(c)) {
        if (static_cast<int>(token.size()) < HighScoreTable::kMaxTokenLength) token.push_back(static_cast<char>(c));
        else cut = true;
        c = std::getc(file);
    }
    return true;
}

// A whole token of optional sign and decimal digits that fits an int.
bool readInt(std::FILE* file, int& value) {
    std::string token;
    bool cut;
    if (!readToken(file, token, cut) || cut) return false;
    size_t digits = (token[0] == '+' || token[0] == '-') ? 1 : 0;
    if (digits == token.size()) return false;
    for (size_t i = digits; i < token.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(token[i]))) return false;
    errno = 0;
    const long long parsed = std::strtoll(token.c_str(), nullptr, 10);
    if (errno == ERANGE || parsed < INT_MIN || parsed > INT_MAX) return false;
    value = static_cast<int>(parsed);
    return true;
}

bool readScore(std::FILE* file, Score& score) {
    bool cut;
    int class1, class2;
    if (!readToken(file, score.player1Name, cut) || !readToken(file, score.player2Name, cut)) return false;
    if (!readInt(file, class1) || !readInt(file, class2) || !readInt(file, score.points)) return false;
    score.player1Class = HighScoreTable::convertClass(class1);
    score.player2Class = HighScoreTable::convertClass(class2);
    return true;
}

bool writeLine(std::FILE* file, const Score& score) {
    const std::string& a = score.player1Name;
    const std::string& b = score.player2Name;
    if (std::fwrite(a.data(), 1, a.size(), file) != a.size()) return false;
    if (std::fputc(' ', file) == EOF) return false;
    if (std::fwrite(b.data(), 1, b.size(), file) != b.size()) return false;
    if (std::fprintf(file, " %d %d %d\n", HighScoreTable::convertClass(score.player1Class),
                     HighScoreTable::convertClass(score.player2Class), score.points) < 0)
        return false;
    return std::fflush(file) == 0;
}

// The new file gets the old one's permissions, or the usual ones for a new file.
mode_t modeForNewFile(const std::string& path) {
    struct stat old;
    if (stat(path.c_str(), &old) == 0) return old.st_mode & 07777;
    const mode_t mask = umask(0);
    umask(mask);
    return kNewFileMode & ~mask;
}

}  // namespace

int HighScoreTable::convertClass(int code) {
    if (code == kFileRogue) return Player::kRogue;
    if (code == kFileMage) return Player::kMage;
    return code;
}

void HighScoreTable::open() {
    scores.clear();
    std::FILE* file = std::fopen(path.c_str(), "r");
    if (!file) return;
    Score score;
    while (static_cast<int>(scores.size()) < kMaxEntries && readScore(file, score)) scores.push_back(score);
    std::fclose(file);
}

void HighScoreTable::save() const {
    // Beside the real file: rename is only atomic within one file system.
    std::string temp = path + ".XXXXXX";
    char* tempPath = &temp[0];
    const int fd = mkstemp(tempPath);
    if (fd < 0) return;
    std::FILE* file = fdopen(fd, "w");
    if (!file) {
        close(fd);
        unlink(tempPath);
        return;
    }
    bool ok = fchmod(fd, modeForNewFile(path)) == 0;
    for (const Score& score : scores) ok = ok && writeLine(file, score);
    // On disk before it replaces the old table, so a crash cannot leave an empty file.
    ok = ok && fsync(fd) == 0;
    ok = (std::fclose(file) == 0) && ok;
    if (!ok || std::rename(tempPath, path.c_str()) != 0) unlink(tempPath);
}
