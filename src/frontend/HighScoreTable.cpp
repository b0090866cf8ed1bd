#include "frontend/HighScoreTable.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "heroes/Player.h"
#include "system/FileLock.h"
#include "system/FileReader.h"
#include "system/FileWriter.h"
#include "system/Printable.h"

namespace {

// Walks the file's text token by token.
class Tokens {
public:
    // `clipped`: the text is the start of a longer file.
    Tokens(const std::string& text, bool clipped) : text(text), clipped(clipped) {}

    // The next whitespace-separated token, its first kMaxTokenLength characters kept.
    // False at the end before any character. `cut` tells whether characters were dropped.
    bool next(std::string& token, bool& cut) {
        token.clear();
        cut = false;
        while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) {
            if (text[at] == '\n') ++line;
            ++at;
        }
        if (at == text.size()) return false;
        for (; at < text.size() && !std::isspace(static_cast<unsigned char>(text[at])); ++at) {
            if (static_cast<int>(token.size()) < HighScoreTable::kMaxTokenLength) token.push_back(text[at]);
            else cut = true;
        }
        return true;
    }

    // A whole token of optional sign and decimal digits that fits an int.
    bool nextInt(int& value) {
        std::string token;
        bool cut;
        // A number that was cut has lost digits, so it is refused rather than read as a smaller
        // one.
        if (!next(token, cut) || cut) return false;
        // Reading token[0] is fine: next returns true only with at least one character.
        size_t digits = (token[0] == '+' || token[0] == '-') ? 1 : 0;
        if (digits == token.size()) return false;
        for (size_t i = digits; i < token.size(); ++i)
            if (!std::isdigit(static_cast<unsigned char>(token[i]))) return false;
        // strtoll sets errno on overflow but does not clear it on success.
        errno = 0;
        const long long parsed = std::strtoll(token.c_str(), nullptr, 10);
        // "3000000000" fits a long long but not an int, so it is refused here.
        if (errno == ERANGE || parsed < INT_MIN || parsed > INT_MAX) return false;
        value = static_cast<int>(parsed);
        return true;
    }

    // The next intact entry. A damaged one is skipped up to the end of the line it
    // starts on, so the entry on the next line is read whole; `damaged` counts them
    // and `firstDamagedLine` tells where the first began.
    bool nextScore(Score& score) {
        for (;;) {
            while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) {
                if (text[at] == '\n') ++line;
                ++at;
            }
            if (at == text.size()) return false;
            const size_t start = at;
            const int startLine = line;
            if (readScore(score)) return true;
            // What runs into the cut may be whole in the file.
            if (clipped && at == text.size()) return false;
            if (damaged++ == 0) firstDamagedLine = startLine;
            const size_t end = text.find('\n', start);
            at = end == std::string::npos ? text.size() : end + 1;
            line = startLine + 1;
        }
    }

    int damaged = 0;
    int firstDamagedLine = 0;

private:
    bool readScore(Score& score) {
        bool cut;
        int class1, class2;
        if (!next(score.player1Name, cut) || !next(score.player2Name, cut)) return false;
        if (!nextInt(class1) || !nextInt(class2) || !nextInt(score.points)) return false;
        score.player1Class = HighScoreTable::convertClass(class1);
        score.player2Class = HighScoreTable::convertClass(class2);
        return true;
    }

    const std::string& text;
    const bool clipped;
    size_t at = 0;
    int line = 1;
};

const char* const kByteOrderMark = "\xEF\xBB\xBF";

std::string formatted(const std::vector<Score>& scores) {
    std::string text;
    for (const Score& score : scores) {
        char numbers[48];
        std::snprintf(numbers, sizeof numbers, " %d %d %d\n", HighScoreTable::convertClass(score.player1Class),
                      HighScoreTable::convertClass(score.player2Class), score.points);
        text += score.player1Name + " " + score.player2Name + numbers;
    }
    // The reader drops one leading byte-order mark, as editors add one: a first name
    // that itself begins with one keeps it behind a mark of the file's own.
    if (text.compare(0, std::strlen(kByteOrderMark), kByteOrderMark) == 0) text.insert(0, kByteOrderMark);
    return text;
}

}  // namespace

int HighScoreTable::convertClass(int code) {
    if (code == kFileRogue) return Player::kRogue;
    if (code == kFileMage) return Player::kMage;
    return code;
}

void HighScoreTable::open() { read(true); }

void HighScoreTable::read(bool tellDamage) {
    scores.clear();
    std::string text;
    std::string why;
    // The entries come first: past the bound nothing a table needs is lost.
    const FileReader::Kind kind = {"a high-score table", static_cast<std::size_t>(kMaxFileBytes), true};
    readable = FileReader::read(path, kind, text, why) != FileReader::kRefused;
    if (!readable) std::fprintf(stderr, "The high scores could not be read: %s\n", why.c_str());
    Tokens tokens(text, text.size() == static_cast<std::size_t>(kMaxFileBytes));
    Score score;
    while (static_cast<int>(scores.size()) < kMaxEntries && tokens.nextScore(score)) scores.push_back(score);
    if (!tellDamage || tokens.damaged == 0) return;
    const std::string where = Printable::excerpt(path, Printable::kPath);
    if (tokens.damaged == 1)
        std::fprintf(stderr, "The high scores had a damaged row, left out: %s, line %d\n", where.c_str(),
                     tokens.firstDamagedLine);
    else
        std::fprintf(stderr, "The high scores had %d damaged rows, left out: %s, the first on line %d\n",
                     tokens.damaged, where.c_str(), tokens.firstDamagedLine);
}

int HighScoreTable::place(const Score& entry) {
    const bool room = static_cast<int>(scores.size()) < kMaxEntries;
    const auto lower =
        std::find_if(scores.begin(), scores.end(), [&entry](const Score& s) { return s.points < entry.points; });
    if (!room && lower == scores.end()) return kNoRow;
    if (!room) scores.pop_back();
    scores.push_back(entry);
    std::stable_sort(scores.begin(), scores.end(), [](const Score& a, const Score& b) { return a.points > b.points; });
    // The stable sort leaves the new entry below every kept entry with as many
    // points or more. In a sorted file that is the first lower row; counting
    // finds it even when the file was not sorted.
    const auto atLeast =
        std::count_if(scores.begin(), scores.end(), [&entry](const Score& s) { return s.points >= entry.points; });
    return static_cast<int>(atLeast) - 1;
}

bool HighScoreTable::record(const Score& entry, int& row) {
    row = kNoRow;
    const FileLock lock(path);
    // Saving without the lock still keeps what the file holds now.
    if (!lock.held()) std::fprintf(stderr, "The high scores are saved unlocked: %s\n", lock.why().c_str());
    HighScoreTable now;
    now.path = path;
    now.read(false);
    // This table stays as shown.
    if (!now.readable) {
        std::fprintf(stderr, "The high scores were not saved, so as not to write over a table that could not be read\n");
        return false;
    }
    row = now.place(entry);
    scores = now.scores;
    // Better results saved meanwhile filled the table: the file stays as they left it.
    if (row == kNoRow) return true;
    return save();
}

bool HighScoreTable::save() const {
    std::string why;
    if (FileWriter::write(path, formatted(scores), why)) return true;
    std::fprintf(stderr, "The high scores could not be saved: %s\n", why.c_str());
    return false;
}
