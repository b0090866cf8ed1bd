/*
 * Reads the high-score file into a short list and writes that list back as text. On opening, the
 * whole text is fetched first, then Tokens cuts it into entries of five tokens until the list is
 * full or an entry fails. Class codes are converted on both ways, so the list holds the game's
 * codes and the file its own. Nothing here sorts the entries.
 */
#include "frontend/HighScoreTable.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "heroes/Player.h"
#include "system/FileReader.h"
#include "system/FileWriter.h"

namespace {

// Walks the file's text token by token.
class Tokens {
public:
    explicit Tokens(const std::string& text) : text(text) {}

    // The next whitespace-separated token, its first kMaxTokenLength characters kept.
    // False at the end before any character. `cut` tells whether characters were dropped.
    bool next(std::string& token, bool& cut) {
        token.clear();
        cut = false;
        while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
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

    // On failure the score may be half filled, and the caller must drop it.
    bool nextScore(Score& score) {
        bool cut;
        int class1, class2;
        if (!next(score.player1Name, cut) || !next(score.player2Name, cut)) return false;
        if (!nextInt(class1) || !nextInt(class2) || !nextInt(score.points)) return false;
        score.player1Class = HighScoreTable::convertClass(class1);
        score.player2Class = HighScoreTable::convertClass(class2);
        return true;
    }

private:
    // Only a reference: the text must outlive the walker.
    const std::string& text;
    size_t at = 0;
};

std::string formatted(const std::vector<Score>& scores) {
    std::string text;
    for (const Score& score : scores) {
        // Three ints of at most 11 characters, three spaces, a newline and the closing zero make
        // 38, so 48 is enough.
        char numbers[48];
        std::snprintf(numbers, sizeof numbers, " %d %d %d\n", HighScoreTable::convertClass(score.player1Class),
                      HighScoreTable::convertClass(score.player2Class), score.points);
        text += score.player1Name + " " + score.player2Name + numbers;
    }
    return text;
}

}  // namespace

int HighScoreTable::convertClass(int code) {
    if (code == kFileRogue) return Player::kRogue;
    if (code == kFileMage) return Player::kMage;
    return code;
}

void HighScoreTable::open() {
    scores.clear();
    std::string text;
    std::string why;
    // The entries come first: past the bound nothing a table needs is lost.
    const FileReader::Kind kind = {"a high-score table", static_cast<std::size_t>(kMaxFileBytes), true};
    if (FileReader::read(path, kind, text, why) == FileReader::kRefused)
        std::fprintf(stderr, "The high scores could not be read: %s\n", why.c_str());
    Tokens tokens(text);
    Score score;
    while (static_cast<int>(scores.size()) < kMaxEntries && tokens.nextScore(score)) scores.push_back(score);
}

bool HighScoreTable::save() const {
    std::string why;
    if (FileWriter::write(path, formatted(scores), why)) return true;
    std::fprintf(stderr, "The high scores could not be saved: %s\n", why.c_str());
    return false;
}
