// Whole games through the program's own screens, in memory and as fast as the steps
// run: the title, the instructions, a game of 90 s at most, the game-over screen, the
// initials and the high-score file, wired as the program wires them.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "FrontendRig.h"
#include "engine/ScreenId.h"
#include "frontend/GameOverScreen.h"
#include "frontend/InfoScreen.h"
#include "frontend/TitleScreen.h"
#include "heroes/Mage.h"
#include "heroes/Rogue.h"
#include "input/InitialsLayout.h"
#include "input/KeyLayout.h"
#include "play/GameScreen.h"
#include "replay/ReplayRecorder.h"
#include "session/LocalSeat.h"
#include "session/LocalSession.h"

namespace {

// A game is 5400 steps and the pause after its end; the fades take a second each.
constexpr int kLongestScreen = 6000;

struct Build {
    const char* name;
    const KeyLayout& game;
    const InitialsLayout& initials;
    // Per player: previous letter, next letter, forward, back.
    int keys[2][4];
};

const Build kBuilds[] = {
    {"keyboard", KeyLayout::keyboard(), InitialsLayout::keyboard(),
     {{ALLEGRO_KEY_A, ALLEGRO_KEY_D, ALLEGRO_KEY_R, ALLEGRO_KEY_T},
      {ALLEGRO_KEY_LEFT, ALLEGRO_KEY_RIGHT, ALLEGRO_KEY_I, ALLEGRO_KEY_O}}},
    {"cabinet", KeyLayout::cabinet(), InitialsLayout::cabinet(),
     {{ALLEGRO_KEY_E, ALLEGRO_KEY_R, ALLEGRO_KEY_A, ALLEGRO_KEY_S},
      {ALLEGRO_KEY_U, ALLEGRO_KEY_I, ALLEGRO_KEY_Z, ALLEGRO_KEY_X}}},
};

enum Key { kPrevious, kNext, kForward, kBack };

// The file's code for a hero's class: 0 Warrior, 1 Rogue, 2 Mage.
std::string fileClass(const Player* hero) {
    if (dynamic_cast<const Rogue*>(hero)) return "1";
    if (dynamic_cast<const Mage*>(hero)) return "2";
    return "0";
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Two names without spaces and three whole numbers, one space apart.
bool wellFormedRow(const std::string& line) {
    std::istringstream in(line);
    std::string name1, name2;
    long long class1 = 0, class2 = 0, points = 0;
    if (!(in >> name1 >> name2 >> class1 >> class2 >> points)) return false;
    const std::string again = name1 + " " + name2 + " " + std::to_string(class1) + " " + std::to_string(class2) +
                              " " + std::to_string(points);
    return again == line;
}

class WholeGame : public FrontendRig {
protected:
    // Every test works in a folder of its own.
    WholeGame() : dir(std::make_unique<TemporaryDirectory>()) {}

    // The program's screens for one build, the table in ./highscores.
    void build(const Build& b) {
        game = std::make_unique<Game::GameScreen>(b.game);
        gameOver = std::make_unique<Game::GameOverScreen>(b.initials);
        gameOver->table.path = "highscores";
        game->session = &session;
        game->handResult = [this](const GameResult& result) { gameOver->result = result; };
        session.recorder = &recorder;
        engine->addScreen(Game::kInfoScreen, &info);
        engine->addScreen(Game::kGameScreen, game.get());
        engine->addScreen(Game::kGameOverScreen, gameOver.get());
        enter(Game::kTitleScreen, &title);
    }
    // Steps until the screen `id` is current; false after the longest a screen may last.
    bool tickUntil(int id) {
        for (int i = 0; i < kLongestScreen && engine->currentScreen != id; ++i) tick();
        return engine->currentScreen == id;
    }
    // Both start keys on the title, a key released on the instructions, and the game
    // left to run out (or a hero to fall: nobody defends them), up to the game-over
    // screen with its fade-in over. The heroes' classes as the table stores them.
    void playUntilGameOver() {
        tick(kFadeSteps);
        keyDown(ALLEGRO_KEY_1);
        keyDown(ALLEGRO_KEY_2);
        ASSERT_TRUE(tickUntil(Game::kInfoScreen));
        tick(kFadeSteps);
        keyUp(ALLEGRO_KEY_1);
        keyUp(ALLEGRO_KEY_2);
        ASSERT_TRUE(tickUntil(Game::kGameScreen));
        classes[0] = fileClass(session.match()->players[0]);
        classes[1] = fileClass(session.match()->players[1]);
        ASSERT_TRUE(tickUntil(Game::kGameOverScreen));
        ASSERT_EQ(session.state(), Session::State::kFinished);
        tick(kFadeSteps);
        ASSERT_EQ(gameOver->transition, nullptr);
    }
    void press(const Build& b, int player, Key key) {
        keyDown(b.keys[player][key]);
        keyUp(b.keys[player][key]);
    }
    // The row the game's result made: the names, the heroes' classes and the gold.
    std::string row(const char* names1, const char* names2) const {
        return std::string(names1) + " " + names2 + " " + classes[0] + " " + classes[1] + " " +
               std::to_string(session.result().points);
    }

    std::unique_ptr<TemporaryDirectory> dir;
    Game::TitleScreen title;
    Game::InfoScreen info;
    std::unique_ptr<Game::GameScreen> game;
    std::unique_ptr<Game::GameOverScreen> gameOver;
    LocalSeat hero1{0}, hero2{1};
    LocalSession session{hero1, hero2, [] { return 4242u; }};
    ReplayRecorder recorder{{"last.replay"}};
    std::string classes[2];
};

TEST_F(WholeGame, ANewHighScoreTakesBothPlayersInitialsAndIsSaved) {
    const std::string table = "ROB MIA 0 2 99999\nKIT JON 1 0 99998\nELI SAM 2 1 99997\nZOE TED 0 1 99996\n"
                              "AAA BBB 0 2 -5\n";
    for (const Build& b : kBuilds) {
        SCOPED_TRACE(b.name);
        TemporaryDirectory fresh;
        TemporaryDirectory::write("highscores", table);
        build(b);
        playUntilGameOver();
        if (HasFatalFailure()) return;
        EXPECT_FALSE(gameOver->result.replayed);
        EXPECT_EQ(gameOver->result.points, session.result().points);
        ASSERT_EQ(gameOver->newRow, 4);

        // Both players at once: the first spells CBZ and confirms, the second goes
        // forward and back and spells ZDA.
        const struct {
            int player;
            Key key;
        } keys[] = {{0, kNext},    {1, kForward}, {0, kNext},    {1, kBack}, {0, kForward},
                    {1, kPrevious}, {0, kNext},   {1, kForward}, {0, kForward}, {1, kNext},
                    {0, kPrevious}, {1, kNext},   {1, kNext},    {0, kForward}, {1, kForward}};
        for (const auto& k : keys) press(b, k.player, k.key);
        // The first player has confirmed, the second has not: nobody can leave yet.
        press(b, 0, kForward);
        press(b, 0, kBack);
        EXPECT_FALSE(gameOver->leaving);
        press(b, 1, kForward);
        press(b, 1, kForward);
        EXPECT_TRUE(gameOver->leaving);
        ASSERT_TRUE(tickUntil(Game::kTitleScreen));

        const std::vector<std::string> saved = linesOf(TemporaryDirectory::read("highscores"));
        ASSERT_EQ(saved.size(), 5u);
        EXPECT_EQ(saved[3], "ZOE TED 0 1 99996");
        EXPECT_EQ(saved[4], row("CBZ", "ZDA"));
        EXPECT_NE(recorder.replay().end.how, Replay::kLeft) << "the game is kept to its end";
    }
}

TEST_F(WholeGame, AResultBelowTheTableLeavesTheFileAsItWas) {
    const std::string table = "ROB MIA 0 2 99999\nKIT JON 1 0 99999\nELI SAM 2 1 99999\nZOE TED 0 1 99999\n"
                              "ANN BEN 1 2 99999\n";
    for (const Build& b : kBuilds) {
        SCOPED_TRACE(b.name);
        TemporaryDirectory fresh;
        TemporaryDirectory::write("highscores", table);
        build(b);
        playUntilGameOver();
        if (HasFatalFailure()) return;
        EXPECT_EQ(gameOver->newRow, Game::GameOverScreen::kNoRow);
        // Either player's forward key leaves.
        press(b, b.name == std::string("keyboard") ? 1 : 0, kForward);
        ASSERT_TRUE(tickUntil(Game::kTitleScreen));
        EXPECT_EQ(TemporaryDirectory::read("highscores"), table);
    }
}

// The table is a link to a file elsewhere; the players type part of their initials and
// close the window: the row is in the linked file, and the link is still a link.
TEST_F(WholeGame, TheCloseButtonKeepsTheRowAsItStandsThroughALink) {
    const Build& b = kBuilds[0];
    ASSERT_EQ(mkdir("store", 0755), 0);
    TemporaryDirectory::write("store/table", "ROB MIA 0 2 99999\nKIT JON 1 0 99998\nELI SAM 2 1 99997\n"
                                             "ZOE TED 0 1 99996\nAAA BBB 0 2 -5\n");
    ASSERT_EQ(symlink("store/table", "highscores"), 0);
    build(b);
    playUntilGameOver();
    if (HasFatalFailure()) return;
    for (const auto& k : {std::make_pair(0, kNext), std::make_pair(0, kForward), std::make_pair(0, kNext),
                          std::make_pair(1, kPrevious)})
        press(b, k.first, k.second);
    closeProgram();

    struct stat link;
    ASSERT_EQ(lstat("highscores", &link), 0);
    EXPECT_TRUE(S_ISLNK(link.st_mode)) << "the link was replaced";
    const std::vector<std::string> saved = linesOf(TemporaryDirectory::read("store/table"));
    ASSERT_EQ(saved.size(), 5u);
    EXPECT_EQ(saved[3], "ZOE TED 0 1 99996");
    EXPECT_EQ(saved[4], row("BBA", "ZAA"));
}

// A damaged table: a name of several megabytes, unknown class codes, the smallest and
// largest numbers, a number too large to read, then binary garbage. The game-over
// screen still takes the result and leaves a well-formed file behind.
TEST_F(WholeGame, ADamagedTableStillTakesTheResultAndIsSavedWellFormed) {
    const Build& b = kBuilds[0];
    std::string damaged = std::string(3 << 20, 'X') + " YYY 0 2 99999\n";
    damaged += "CCC DDD 7 -3 -2147483648\n";
    damaged += "EEE FFF 1 1 2147483647\n";
    damaged += "GGG HHH 0 2 99999999999999999999\n";
    for (int i = 0; i < (1 << 20); ++i) damaged += static_cast<char>((i * 2654435761u) >> 24);
    TemporaryDirectory::write("highscores", damaged);
    build(b);
    playUntilGameOver();
    if (HasFatalFailure()) return;
    // The result beats the smallest number: both players confirm "AAA" and leave.
    ASSERT_NE(gameOver->newRow, Game::GameOverScreen::kNoRow);
    for (int i = 0; i < 3; ++i) {
        press(b, 0, kForward);
        press(b, 1, kForward);
    }
    press(b, 1, kForward);
    ASSERT_TRUE(tickUntil(Game::kTitleScreen));

    const std::string saved = TemporaryDirectory::read("highscores");
    const std::vector<std::string> lines = linesOf(saved);
    EXPECT_LE(lines.size(), 5u);
    ASSERT_FALSE(lines.empty());
    for (const std::string& line : lines) EXPECT_TRUE(wellFormedRow(line)) << line.substr(0, 200);
    EXPECT_EQ(saved.back(), '\n');
    bool entered = false;
    for (const std::string& line : lines) entered = entered || line == row("AAA", "AAA");
    EXPECT_TRUE(entered) << saved.substr(0, 400);
}

}  // namespace
