#include "replay/Replay.h"

#include <cstdio>

#include "system/FileReader.h"
#include "system/FileWriter.h"
#include "system/Printable.h"

// The reader takes nothing on trust: every line is checked whole, numbers must be
// plain decimal within their range, and a file that is too big, cut short, foreign
// or from a newer game is refused with one line saying why.

namespace {

// The recorder keeps at most kMaxInputs inputs of at most 14 bytes ("16777216 2 12\n"):
// 14 MiB and a header. No replay the game can write is larger, and the parser gets
// through that much in about a second (a real game's replay is some 20 KiB).
const FileReader::Kind kReplayFile = {"a replay", 16u << 20, false};
constexpr int kHeroes = 2;
constexpr int kClasses = 3;
// endLine expects one less than this: the word "end" and six values, seven tokens.
constexpr int kEndFields = 8;
constexpr int kInputFields = 3;

// Indexed by Replay::Ending in both directions, so the order must match the enum, with kLeft last.
const char* const kEndings[] = {"clock", "fell", "left"};

// An empty line gives no tokens at all, which is why parse tests for that before it looks at the
// first one.
std::vector<std::string> split(const std::string& line) {
    std::vector<std::string> tokens;
    std::size_t at = 0;
    while (at < line.size()) {
        const std::size_t space = line.find(' ', at);
        const std::size_t stop = space == std::string::npos ? line.size() : space;
        tokens.push_back(line.substr(at, stop - at));
        at = stop + 1;
        // "a  b" or a trailing space gives an empty token, which no reader accepts.
        if (space != std::string::npos && at == line.size()) tokens.emplace_back();
    }
    return tokens;
}

// Plain decimal digits, optionally after a minus sign, within [min, max].
bool number(const std::string& token, long long min, long long max, long long& value) {
    // A lone "-" is not skipped as a sign, so it fails the digit test below.
    std::size_t i = token.size() > 1 && token[0] == '-' ? 1 : 0;
    // At most 12 characters keeps the sum below 10^12, far from overflowing a long long.
    if (i == token.size() || token.size() > 12) return false;
    long long v = 0;
    for (; i < token.size(); ++i) {
        if (token[i] < '0' || token[i] > '9') return false;
        v = v * 10 + (token[i] - '0');
    }
    if (token[0] == '-') v = -v;
    if (v < min || v > max) return false;
    value = v;
    return true;
}

// The limits are ints, so the narrowing cast can't lose anything. On failure value keeps what it
// had.
bool intIn(const std::string& token, int min, int max, int& value) {
    long long v;
    if (!number(token, min, max, v)) return false;
    value = static_cast<int>(v);
    return true;
}

bool inputEvent(const std::string& token, InputEvent& event) {
    int code;
    if (!intIn(token, UP_PRESSED, ITEM2_PRESSED, code)) return false;
    if (!isInputCode(code)) return false;
    event = static_cast<InputEvent>(code);
    return true;
}

bool ending(const std::string& token, Replay::Ending& how) {
    for (int i = 0; i <= Replay::kLeft; ++i) {
        if (token == kEndings[i]) {
            how = static_cast<Replay::Ending>(i);
            return true;
        }
    }
    return false;
}

// "end STEP HOW GOLD1 GOLD2 HEALTH1 HEALTH2", the step not before the last input.
bool endLine(const std::vector<std::string>& t, int lastStep, Replay::End& end) {
    constexpr int kBig = 1 << 30;
    // The size test must stay first, since the rest index into t. Fields are filled as they pass,
    // so a refused line can leave end partly written. Gold can't be negative, health can.
    return t.size() == static_cast<std::size_t>(kEndFields - 1) && t[0] == "end" &&
           intIn(t[1], lastStep, Replay::kMaxStep, end.step) && ending(t[2], end.how) &&
           intIn(t[3], 0, kBig, end.gold[0]) && intIn(t[4], 0, kBig, end.gold[1]) &&
           intIn(t[5], -kBig, kBig, end.health[0]) && intIn(t[6], -kBig, kBig, end.health[1]);
}

bool inputLine(const std::vector<std::string>& t, int lastStep, Replay::Input& input) {
    int hero;
    // A step equal to lastStep is accepted, because several inputs may fall in one step; an
    // earlier one is refused.
    if (t.size() != static_cast<std::size_t>(kInputFields) || !intIn(t[0], lastStep, Replay::kMaxStep, input.step) ||
        !intIn(t[1], 1, kHeroes, hero) || !inputEvent(t[2], input.event))
        return false;
    // Heroes are 1 and 2 in the file but 0 and 1 in memory; text adds the one back.
    input.hero = hero - 1;
    return true;
}

}  // namespace

bool Replay::End::operator==(const End& o) const {
    return step == o.step && how == o.how && gold[0] == o.gold[0] && gold[1] == o.gold[1] &&
           health[0] == o.health[0] && health[1] == o.health[1];
}

// The index is not checked, so how must be one of the named endings.
const char* Replay::endingName(Ending how) { return kEndings[how]; }

std::string Replay::describe(const End& end) {
    char text[160];
    std::snprintf(text, sizeof text, "step %d, %s, gold %d + %d, health %d and %d", end.step, endingName(end.how),
                  end.gold[0], end.gold[1], end.health[0], end.health[1]);
    return text;
}

std::string Replay::text() const {
    std::string out;
    // A guess at 12 bytes an input to spare reallocations; the string still grows if it is short.
    out.reserve(64 + inputs.size() * 12);
    char line[kMaxLineLength];
    // Three header lines share one buffer, so together they must fit in kMaxLineLength or snprintf
    // cuts them off.
    std::snprintf(line, sizeof line, "%s %d\nseed %u\nclasses %d %d\n", kMagic, kVersion, seed, classes[0],
                  classes[1]);
    out += line;
    for (const Input& input : inputs) {
        std::snprintf(line, sizeof line, "%d %d %d\n", input.step, input.hero + 1, static_cast<int>(input.event));
        out += line;
    }
    std::snprintf(line, sizeof line, "end %d %s %d %d %d %d\n", end.step, endingName(end.how), end.gold[0],
                  end.gold[1], end.health[0], end.health[1]);
    out += line;
    return out;
}

// Starts from a blank replay and fills it while reading. After a false return it may hold part of
// a game, so use it only on true; why then says what was wrong.
bool Replay::parse(const std::string& text, Replay& replay, std::string& why) {
    replay = Replay();
    std::vector<std::string> lines;
    std::size_t at = 0;
    // Text that ends in a newline gives no extra empty line, since at then equals the size and the
    // loop stops.
    while (at < text.size()) {
        std::size_t stop = text.find('\n', at);
        const bool cut = stop == std::string::npos;
        if (cut) stop = text.size();
        if (stop - at > static_cast<std::size_t>(kMaxLineLength)) {
            why = "damaged: line " + std::to_string(lines.size() + 1) + " is too long";
            return false;
        }
        // A replay that went through Windows ends its lines with CR LF; the CR is no part of the line.
        const std::size_t end = stop > at && text[stop - 1] == '\r' ? stop - 1 : stop;
        lines.push_back(text.substr(at, end - at));
        at = stop + 1;
        // The 4 are the format, seed, classes and end lines around the inputs. Checking inside the
        // loop stops an overlong text early.
        if (lines.size() > static_cast<std::size_t>(kMaxInputs) + 4) {
            why = "damaged: too many lines";
            return false;
        }
    }

    // Empty text has no first line and is refused as not a replay, rather than as cut short.
    const std::vector<std::string> head = lines.empty() ? std::vector<std::string>() : split(lines[0]);
    if (head.size() != 2 || head[0] != kMagic) {
        why = "not a replay of this game";
        return false;
    }
    long long version;
    // The upper limit is far above kVersion on purpose: a later format number must pass here to
    // get the clearer message below.
    if (!number(head[1], 1, 1LL << 40, version)) {
        why = "damaged: line 1 has no version";
        return false;
    }
    if (version > kVersion) {
        why = "made by a newer version of the game (replay format " + head[1] + ", this game reads " +
              std::to_string(kVersion) + ")";
        return false;
    }

    auto damaged = [&why](std::size_t line) {
        why = "damaged at line " + std::to_string(line + 1);
        return false;
    };
    auto cutShort = [&why]() {
        why = "cut short: it has no end line";
        return false;
    };
    if (lines.size() < 2) return cutShort();
    const std::vector<std::string> seed = split(lines[1]);
    long long seedValue;
    // Read as a long long because the seed may use all 32 unsigned bits, up to 4294967295, which
    // an int can't hold.
    if (seed.size() != 2 || seed[0] != "seed" || !number(seed[1], 0, 0xFFFFFFFFLL, seedValue)) return damaged(1);
    replay.seed = static_cast<unsigned>(seedValue);

    if (lines.size() < 3) return cutShort();
    const std::vector<std::string> classes = split(lines[2]);
    // The two heroes must have different classes, each from 0 to 2.
    if (classes.size() != 3 || classes[0] != "classes" || !intIn(classes[1], 0, kClasses - 1, replay.classes[0]) ||
        !intIn(classes[2], 0, kClasses - 1, replay.classes[1]) || replay.classes[0] == replay.classes[1])
        return damaged(2);

    int lastStep = 0;
    for (std::size_t i = 3; i < lines.size(); ++i) {
        const std::vector<std::string> tokens = split(lines[i]);
        if (!tokens.empty() && tokens[0] == "end") {
            if (!endLine(tokens, lastStep, replay.end)) return damaged(i);
            // Only the final newline may follow.
            if (i + 1 != lines.size()) return damaged(i + 1);
            return true;
        }
        Input input;
        if (!inputLine(tokens, lastStep, input)) return damaged(i);
        replay.inputs.push_back(input);
        lastStep = input.step;
    }
    // Every line was a valid input but no end line came, so the game's result is unknown.
    return cutShort();
}

bool Replay::load(const std::string& path, Replay& replay, std::string& why) {
    std::string text;
    // A failed read leaves replay untouched and passes on the reader's own message.
    if (FileReader::read(path, kReplayFile, text, why) != FileReader::kRead) return false;
    if (!parse(text, replay, why)) {
        // parse knows no file name, so the path is put in front of its message here.
        why = Printable::excerpt(path, Printable::kPath) + ": " + why;
        return false;
    }
    return true;
}

bool Replay::save(const std::string& path, std::string& why) const { return FileWriter::write(path, text(), why); }
