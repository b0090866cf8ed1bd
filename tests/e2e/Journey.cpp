/*
 * Recognises screens of the game by comparing screenshots with pictures and rendered texts, and
 * drives a running game through its front end on top of that. The recognisers are pure questions
 * about one Screenshot; waitUntil asks one repeatedly until it holds, time runs out or the program
 * ends. The three reach functions chain such waits and must be called in order, because the start
 * keys pressed on the way to the instructions stay down until the step into the game releases
 * them. Reference pictures are function-local statics, built on first use and shared by later
 * calls. The remaining helpers check the text a run leaves behind.
 */
#include "Journey.h"

#include <allegro5/allegro.h>

#include <cctype>
#include <cstdlib>
#include <ostream>

namespace {

constexpr int kCentreX = 640;
constexpr int kCentreY = 360;
constexpr int kHeroSize = 48;
const Screenshot::Rgb kWhite{255, 255, 255};
const Screenshot::Rgb kYellow{255, 255, 0};
const char* const kHeroSheets[] = {"resources/graphics/warrior.png", "resources/graphics/mage.png",
                                   "resources/graphics/rogue.png"};

// A text the game draws centred at (x, y), y being its top.
bool centredText(const Screenshot& shot, const Picture& text, int x, int y) {
    return text.ok() && text.textAt(shot, x - text.width() / 2, y) > 0.9;
}

// heroClass indexes the array directly, so it must be 0, 1 or 2; a -1 from Seen::heroClass has to
// be caught before it gets here.
const Picture& heroPortrait(int heroClass) {
    static const Picture portraits[] = {Picture::part(kHeroSheets[0], 0, 0, kHeroSize, kHeroSize),
                                        Picture::part(kHeroSheets[1], 0, 0, kHeroSize, kHeroSize),
                                        Picture::part(kHeroSheets[2], 0, 0, kHeroSize, kHeroSize)};
    return portraits[heroClass];
}

// A hero standing in the maze: the first two frames of its frame sheet, as it breathes.
const Picture& heroStanding(int heroClass, int breath) {
    static const char* const sheets[] = {"resources/graphics/warrior-frames.png", "resources/graphics/mage-frames.png",
                                         "resources/graphics/rogue-frames.png"};
    // Frames lie side by side in the sheet's top row: breath 1 is cut out from x = 48.
    auto frame = [](int c, int b) { return Picture::part(sheets[c], b * kHeroSize, 0, kHeroSize, kHeroSize); };
    static const Picture standing[3][2] = {
        {frame(0, 0), frame(0, 1)}, {frame(1, 0), frame(1, 1)}, {frame(2, 0), frame(2, 1)}};
    return standing[heroClass][breath];
}

}  // namespace

// The initials reuse the hero's own keys: left and right change the letter, attack goes forward
// and the first item goes back. Both programs follow this, so a changed hero key must be changed
// in both lists.
const Program& keyboardProgram() {
    static const Program program{"keyboard",
                                 KEYBOARD_PROGRAM,
                                 {{"w", "s", "a", "d", "r", "t", "y"}, {"Up", "Down", "Left", "Right", "i", "o", "p"}},
                                 {{"a", "d", "r", "t"}, {"Left", "Right", "i", "o"}},
                                 {"q", "e", "z", "x", "c", "3", "KP_8"}};
    return program;
}

const Program& cabinetProgram() {
    static const Program program{"cabinet",
                                 CABINET_PROGRAM,
                                 {{"q", "w", "e", "r", "a", "s", "d"}, {"t", "y", "u", "i", "z", "x", "c"}},
                                 {{"e", "r", "a", "s"}, {"u", "i", "z", "x"}},
                                 {"Up", "Down", "Left", "Right", "o", "p", "f", "h", "3"}};
    return program;
}

// GoogleTest finds this by argument-dependent lookup and uses it to print the parameter; without
// it a failure would show the struct's raw bytes.
void PrintTo(const Program& p, std::ostream* os) { *os << p.name; }

// Becomes the suffix of the parameterised tests' names, so each name must be unique and made of
// letters and digits.
std::string programName(const Program& p) { return p.name; }

namespace Seen {

bool titleLanded(const Screenshot& shot) {
    static const Picture title = Picture::file("resources/graphics/title.png");
    // Landed, it rises and settles by an art pixel or two.
    for (int y : {16, 18, 20})
        if (title.shownAt(shot, 0, y, false, 4) > 0.9) return true;
    return false;
}

bool startPrompt(const Screenshot& shot) {
    static const Picture line = Picture::text("Player 1 and Player 2", 32, kWhite);
    return line.shownAt(shot, kCentreX - line.width() / 2, 606, false, 1, 30) > 0.9;
}

// Judges hue instead of exact colour. Half faded, yellow is about (128, 128, 0) and passes, as
// blue 0 is below 128 / 3; white fails, as 255 is not below 85. Once red or green drops to 60 the
// pixel is too dark to count.
bool getReady(const Screenshot& shot) {
    static const Picture line = Picture::text("Get ready to loot!", 32, kYellow);
    // Yellow however far the fade-out has darkened it.
    const int x0 = kCentreX - line.width() / 2, y0 = 620;
    long yellow = 0, all = 0;
    for (int j = 0; j < line.height(); ++j)
        for (int i = 0; i < line.width(); ++i) {
            // Only fully opaque glyph pixels are judged, since soft edges mix with whatever is
            // behind the text.
            if (line.at(i, j).a < 255) continue;
            ++all;
            const Screenshot::Rgb c = shot.at(x0 + i, y0 + j);
            yellow += c.r > 60 && c.g > 60 && std::abs(c.r - c.g) < 40 && c.b < c.r / 3;
        }
    return all && yellow > all * 0.8;
}

bool instructions(const Screenshot& shot) {
    static const Picture picture = Picture::file("resources/graphics/instructions.png");
    return picture.shownAt(shot, 0, 0, false, 4) > 0.9;
}

// Each hero's frame has two variants in the sheet, one above the other, and either one counts;
// both heroes must show one.
bool game(const Screenshot& shot) {
    static const Picture frames[2][2] = {
        {Picture::part("resources/graphics/playerhud.png", 0, 0, 184, 120),
         Picture::part("resources/graphics/playerhud.png", 0, 120, 184, 120)},
        {Picture::part("resources/graphics/playerhud.png", 184, 0, 184, 120),
         Picture::part("resources/graphics/playerhud.png", 184, 120, 184, 120)}};
    // The right frame mirrors the left one's margin of 20: 1280 - 184 - 20 = 1076.
    const int frameX[2] = {20, 1076};
    for (int hero = 0; hero < 2; ++hero) {
        bool shown = false;
        for (const Picture& frame : frames[hero]) shown = shown || frame.shownAt(shot, frameX[hero], 20, false, 2) > 0.85;
        if (!shown) return false;
    }
    return true;
}

bool gameOver(const Screenshot& shot) {
    // The title and the panels' headings, which the game writes nothing over.
    static const Picture top = Picture::part("resources/graphics/gameover.png", 0, 0, 1280, 80);
    return top.shownAt(shot, 0, 0, false, 4) > 0.9;
}

bool congratulations(const Screenshot& shot) {
    static const Picture line = Picture::text("Congratulations, you got a high score!", 24, kYellow);
    return centredText(shot, line, kCentreX, 588);
}

bool moreGoldWanted(const Screenshot& shot) {
    static const Picture line = Picture::text("Get more gold to beat the high score!", 24, kYellow);
    return centredText(shot, line, kCentreX, 588);
}

// Compares all 91 numbers and keeps the best match above 0.9 instead of stopping at the first. On
// equal shares the lower number stays, as only a strictly better one replaces it.
int clock(const Screenshot& shot) {
    static std::vector<Picture> numbers;
    if (numbers.empty())
        for (int n = 0; n <= 90; ++n) numbers.push_back(Picture::text(std::to_string(n), 50, kWhite));
    int best = -1;
    double bestShare = 0.9;
    for (int n = 0; n <= 90; ++n) {
        const double share = numbers[n].textAt(shot, kCentreX - numbers[n].width() / 2, 20);
        if (share > bestShare) {
            best = n;
            bestShare = share;
        }
    }
    return best;
}

int heroClass(const Screenshot& shot, int hero) {
    // The right portrait is 48 wide with the same margin of 20: 1280 - 48 - 20 = 1212.
    const int x = hero == 0 ? 20 : 1212;
    for (int c = 0; c < 3; ++c)
        if (heroPortrait(c).ok() && heroPortrait(c).shownAt(shot, x, 20) > 0.9) return c;
    return -1;
}

// Runs four searches, two breathing frames each plain and mirrored, and keeps the best. The search
// bounds are for the sprite's top-left corner, 316 to 916 across and 136 to 536 down, so half a
// sprite is added at the end: a match at (616, 336) gives the centre (640, 360).
Spot heroSprite(const Screenshot& shot, int heroClass) {
    // Heroes walk a short way in these journeys; the search stays near the centre.
    const int x0 = kCentreX - kHeroSize / 2 - 300, x1 = kCentreX - kHeroSize / 2 + 300;
    const int y0 = kCentreY - kHeroSize / 2 - 200, y1 = kCentreY - kHeroSize / 2 + 200;
    Found best;
    for (int breath : {0, 1})
        for (bool flip : {false, true}) {
            const Found f = findPicture(shot, heroStanding(heroClass, breath), x0, y0, x1, y1, flip);
            if (f.share > best.share) best = f;
        }
    if (best.share < 0.85) return Spot{false, 0, 0};
    return Spot{true, best.x + kHeroSize / 2, best.y + kHeroSize / 2};
}

}  // namespace Seen

// The limit is checked between rounds, so a slow screenshot or test can overrun it. With seconds
// at 0 no screenshot is taken and `last` keeps what the caller put there.
bool waitUntil(GameProcess& game, const ShotTest& test, double seconds, Screenshot* last, double interval) {
    const double start = al_get_time();
    while (al_get_time() - start < seconds) {
        const Screenshot shot = game.screenshot();
        if (last) *last = shot;
        // Tested before looking whether the program still runs, so a screen caught just before it
        // ended still counts.
        if (test(shot)) return true;
        if (!game.running()) return false;
        sleepFor(interval);
    }
    return false;
}

// Compares neighbouring screenshots, not each with the first, so a picture that moves and then
// settles passes. Only the sleeps count towards `seconds`: a limit of 10 means up to 34 rounds,
// plus the time the screenshots take.
bool waitUntilStill(GameProcess& game, int x0, int y0, int x1, int y1, double seconds) {
    Screenshot before = game.screenshot();
    for (double waited = 0; waited < seconds; waited += 0.3) {
        sleepFor(0.3);
        const Screenshot now = game.screenshot();
        if (now.sameAs(before, x0, y0, x1, y1)) return true;
        before = now;
    }
    return false;
}

bool reachTitle(GameProcess& game, const std::string& shotName) {
    // Screenshot has no default constructor, and this one is what gets saved if the window never
    // appears and waitUntil is skipped.
    Screenshot last = game.screenshot();
    if (!game.waitForWindow() || !waitUntil(game, Seen::titleLanded, 20.0, &last)) {
        last.save(shotName + "-no-title");
        return false;
    }
    // The title lands just after the fade-in has ended; keys count from now on.
    sleepFor(0.3);
    return true;
}

bool reachInstructions(GameProcess& game, const std::string& shotName) {
    Screenshot last = game.screenshot();
    // Both keys are left down on purpose: the title needs them held together, and reachGame
    // releases them.
    game.xdotool({"keydown", "1", "keydown", "2"});
    if (!waitUntil(game, Seen::instructions, 15.0, &last)) {
        last.save(shotName + "-no-instructions");
        return false;
    }
    // Keys are read once the fade-in is over and the picture stands still.
    if (!waitUntilStill(game, 0, 0, 1280, 720, 10.0)) return false;
    return true;
}

bool reachGame(GameProcess& game, const std::string& shotName) {
    Screenshot last = game.screenshot();
    // The release is what leaves the instructions, so the keys must still be down from the step
    // before.
    game.xdotool({"keyup", "1", "keyup", "2"});
    if (!waitUntil(game, Seen::game, 15.0, &last)) {
        last.save(shotName + "-no-game");
        return false;
    }
    return true;
}

// The extern declaration in Journey.h gives this constant external linkage; without that include
// it would be private to this file.
const char* const kUnbeatableTable =
    "ROB MIA 0 2 99999\n"
    "KIT JON 1 0 99999\n"
    "ELI SAM 2 1 99999\n"
    "ZOE TED 0 1 99999\n"
    "ANN BEN 1 2 99999\n";

// Marks are tried in list order, so with several reports the earlier mark wins, even if it stands
// later in the text. The excerpt is cut to 2000 characters, or fewer where the text ends.
std::string sanitizerReport(const GameProcess& game) {
    const std::string errors = game.errors();
    for (const char* mark : {"ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:",
                             "UndefinedBehaviorSanitizer"}) {
        const size_t at = errors.find(mark);
        if (at != std::string::npos) return errors.substr(at, 2000);
    }
    return "";
}

// Each space opens a new part, so a doubled, leading or trailing space yields an empty part and
// the line is refused. "ANN BEN 0 2 -5" gives five parts and passes. `tokens` is written only on
// success.
bool wellFormedScoreLine(const std::string& line, std::vector<std::string>* tokens) {
    std::vector<std::string> parts(1);
    for (char c : line) {
        if (c == ' ') parts.emplace_back();
        else parts.back() += c;
    }
    if (parts.size() != 5) return false;
    for (size_t i = 0; i < parts.size(); ++i) {
        const std::string& p = parts[i];
        if (p.empty()) return false;
        for (char c : p)
            if (std::isspace(static_cast<unsigned char>(c))) return false;
        if (i < 2) continue;
        // One leading minus is allowed, but a minus alone has no digits and fails.
        const size_t digits = p[0] == '-' ? 1 : 0;
        if (digits == p.size()) return false;
        for (size_t k = digits; k < p.size(); ++k)
            if (!std::isdigit(static_cast<unsigned char>(p[k]))) return false;
    }
    if (tokens) *tokens = parts;
    return true;
}

// A final newline adds no empty line, while blank lines in between are kept: "a\n\nb\n" gives "a",
// "" and "b".
std::vector<std::string> fileLines(const std::string& text) {
    std::vector<std::string> result;
    std::string line;
    for (char c : text) {
        if (c == '\n') {
            result.push_back(line);
            line.clear();
        } else {
            line += c;
        }
    }
    // Keeps a last line that was cut off before its newline.
    if (!line.empty()) result.push_back(line);
    return result;
}
