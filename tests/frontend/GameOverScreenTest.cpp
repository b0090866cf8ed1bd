/*
 * Runs the game-over screen in a real engine against a real highscores file and checks the table
 * it builds, the initials entry, the sounds, the saving and the drawn page. Most tests go the same
 * way: begin() writes a file and starts the screen with a result, pastFadeIn() ticks until keys
 * count, press() plays the keys, and the test then reads the screen's fields, the file or the
 * pixels. Files are found relative to the current folder, so loops over cases mostly make a fresh
 * temporary folder for each one. The fault test runs whole visits in forked children, so that a
 * hang, a lost privilege or text on stderr stays outside the test process. The drawing tests swap
 * the hero sheets for plain colours and look for those colours at fixed places on the page.
 */
#include <gtest/gtest.h>

#include <allegro5/allegro_audio.h>

#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "FrontendRig.h"
#include "engine/Assets.h"
#include "engine/ScreenId.h"
#include "frontend/GameOverScreen.h"
#include "heroes/Mage.h"
#include "heroes/Player.h"
#include "heroes/Rogue.h"
#include "heroes/Warrior.h"
#include "input/InitialsLayout.h"
#include "support/Canvas.h"

namespace {

const char* const kConfirm = "resources/sound/confirm.wav";
const char* const kSting = "resources/sound/gameover.wav";
const char* const kFanfare = "resources/sound/highscore.wav";
// A full table of five rows, best first: two names, two class codes, points. Many cases rest on
// its gaps: 45 lands in row 1 between 50 and 40, while 10 or less makes no entry. The codes are 0
// for the warrior, 1 for the rogue and 2 for the mage.
const std::string kFiveRows = "ROB MIA 0 2 50\nKIT JON 1 0 40\nELI SAM 2 1 35\nZOE TED 0 1 20\nANN BEN 1 2 10\n";

// Joins the points in table order with a space after each, the last one too, so expected strings
// must end in a space: "30 20 15 10 ".
std::string pointsOf(const HighScoreTable& table) {
    std::string all;
    for (const Score& s : table.scores) all += std::to_string(s.points) + " ";
    return all;
}

// Owns the folder, the screen and the sound log that a test works with. A test that loops over
// cases reuses this one fixture, so whatever a case leaves behind, such as logged sounds or the
// replayed flag, must be reset by the loop itself.
class GameOver : public FrontendRig {
protected:
    // Every test works on its own ./highscores.
    GameOver() : dir(new TemporaryDirectory()) {}

    // Starts a visit. The file has to be written before enter(), because the screen builds its
    // table as it starts. A null file writes nothing and leaves the folder as it is, which serves
    // both the missing-table case and the fault test, whose table is set up beforehand.
    void begin(const std::string* file, int finalScore, const InitialsLayout& layout = InitialsLayout::keyboard()) {
        if (file) TemporaryDirectory::write("highscores", *file);
        screen.reset(new Game::GameOverScreen(layout));
        // Handed over before the screen starts, as the game screen does.
        screen->result.points = finalScore;
        // Warrior and mage in this order give the "0 2" seen in the rows that the tests expect to
        // be saved.
        screen->result.classes[0] = Player::kWarrior;
        screen->result.classes[1] = Player::kMage;
        screen->result.replayed = replayed;
        enter(Game::kGameOverScreen, screen.get());
    }
    // Lets a test pass the text directly, temporaries included: the pointer taken here is used
    // only during the call.
    void begin(const std::string& file, int finalScore, const InitialsLayout& layout = InitialsLayout::keyboard()) {
        begin(&file, finalScore, layout);
    }
    // Has to run before keys are pressed, since the fade-in swallows them. Calling it after some
    // ticks have already passed does no harm: the extra ticks just run on the open page.
    void pastFadeIn() {
        tick(kFadeSteps);
        // A fatal assertion in a helper returns from the helper only, so the calling test goes on
        // and may report further failures after this one.
        ASSERT_EQ(screen->transition, nullptr);
    }
    // Plays the keys in order with no tick between them, so a whole sequence happens within one
    // step of the game. Key codes are positive, which leaves the sign free to mark a release.
    void press(const std::vector<int>& keys) {
        // A negative code is that key released.
        for (int key : keys) key < 0 ? keyUp(-key) : keyDown(key);
    }
    // at() throws on an index outside the table, so a test that expects a row which was not made
    // fails instead of reading stray memory.
    const Score& row(int i) const { return screen->table.scores.at(i); }

    // Declared first and so destroyed last: the screen below is gone before its folder is.
    std::unique_ptr<TemporaryDirectory> dir;
    // The engine is given only the raw pointer in begin(); ownership stays here, and each begin()
    // replaces the screen of the case before.
    std::unique_ptr<Game::GameOverScreen> screen;
    // The next result handed over comes from a replayed game.
    bool replayed = false;
    // Collects over the whole test, across cases, until it is cleared.
    SoundLog sounds;
};

// One result offered to one table. The row expected is counted from 0 at the top, and -1 stands
// for no entry.
struct PlaceCase {
    const char* what;
    const std::string* file;  // null: no file
    int finalScore;
    int newRow;
    // The table's points after the result was offered, in the form that pointsOf() gives.
    std::string points;
};

// Checks the place of a result in full, short, empty, missing and damaged tables. A result goes
// below the entries equal to it: 35 against 50 40 35 20 10 lands in row 3, pushing 20 down and 10
// out. In a full table it must therefore beat the last row, while a short table takes even 0.
TEST_F(GameOver, NewResultTakesThePlaceBelowEveryEqualOrBetterEntry) {
    const std::string empty;
    const std::string three = "AAA BBB 0 0 30\nCCC DDD 0 0 20\nEEE FFF 0 0 10\n";
    // The third line has a letter where its points belong. Four rows remain, so a result of 10
    // still finds a fifth place without pushing one out.
    const std::string damaged = "AAA BBB 0 0 50\nCCC DDD 0 0 40\nEEE FFF 0 0 X\nGGG HHH 0 0 30\nIII JJJ 0 0 20\n";
    const std::string unsorted = "AAA BBB 0 0 10\nCCC DDD 0 0 50\nEEE FFF 0 0 40\nGGG HHH 0 0 30\nIII JJJ 0 0 20\n";
    const PlaceCase cases[] = {
        {"equal to the lowest makes no entry", &kFiveRows, 10, -1, "50 40 35 20 10 "},
        {"below the lowest makes no entry", &kFiveRows, 0, -1, "50 40 35 20 10 "},
        {"one more replaces the last row", &kFiveRows, 11, 4, "50 40 35 20 11 "},
        {"equal to a middle row lands below it", &kFiveRows, 35, 3, "50 40 35 35 20 "},
        {"the best result goes on top", &kFiveRows, 1000, 0, "1000 50 40 35 20 "},
        {"a short table takes a result between its rows", &three, 15, 2, "30 20 15 10 "},
        {"a short table takes any result below its rows", &three, 0, 3, "30 20 10 0 "},
        {"an empty file takes any result", &empty, 0, 0, "0 "},
        {"a missing file takes a result", nullptr, 1000, 0, "1000 "},
        {"a damaged row stays out and the rows after it stay", &damaged, 10, 4, "50 40 30 20 10 "},
        // Only a hand-edited file is out of order; the players still edit their own entry.
        {"an unsorted file", &unsorted, 15, 3, "50 40 30 15 10 "},
    };
    for (const PlaceCase& c : cases) {
        // Without a folder of its own the missing-file case would find the table that the case
        // before it wrote.
        TemporaryDirectory fresh;
        begin(c.file, c.finalScore);
        EXPECT_EQ(screen->newRow, c.newRow) << c.what;
        // Initials are asked for exactly when the result got a row.
        EXPECT_EQ(screen->entering, c.newRow >= 0) << c.what;
        EXPECT_EQ(pointsOf(screen->table), c.points) << c.what;
        // Without an entry newRow is -1, which row() could not look up.
        if (c.newRow >= 0) {
            EXPECT_EQ(row(c.newRow).points, c.finalScore) << c.what;
            EXPECT_EQ(row(c.newRow).player1Name, "AAA") << c.what;
            EXPECT_EQ(row(c.newRow).player2Name, "AAA") << c.what;
            EXPECT_EQ(row(c.newRow).player1Class, Player::kWarrior) << c.what;
            EXPECT_EQ(row(c.newRow).player2Class, Player::kMage) << c.what;
        }
    }
}

// The end of a game is heard once, as "GAME OVER" stands in full: the fanfare for a new
// entry in the table, the sting for any other result (a replayed game's enters nothing).
TEST_F(GameOver, StingsOrSoundsTheFanfareOnceTheFadeInIsOver) {
    const struct {
        const char* what;
        int finalScore;
        bool replay;
        int stings, fanfares;
    } cases[] = {
        {"no entry", 0, false, 1, 0},
        {"a new entry", 45, false, 0, 1},
        {"a replay's result, high enough", 45, true, 1, 0},
    };
    for (const auto& c : cases) {
        TemporaryDirectory fresh;
        // The log outlives a case, so the sounds of the one before would be counted again.
        sounds.clear();
        // Set before begin(), which copies it into the result that the screen starts with.
        replayed = c.replay;
        begin(kFiveRows, c.finalScore);
        // Stops two steps short of the end of the fade-in, the last stretch in which nothing may
        // have sounded yet.
        tick(kFadeSteps - 2);
        EXPECT_TRUE(sounds.played().empty()) << c.what;
        pastFadeIn();
        // Goes on well past the fade so that a sound repeated on later steps would raise the
        // counts below above 1.
        tick(120);
        EXPECT_EQ(sounds.count(kSting), c.stings) << c.what;
        EXPECT_EQ(sounds.count(kFanfare), c.fanfares) << c.what;
    }
}

// The points alone cannot tell two rows of 35 apart, so this goes by the names: ELI keeps row 2,
// the new AAA takes row 3, ZOE moves down to row 4 and ANN falls off.
TEST_F(GameOver, EqualResultStaysBelowTheStoredOne) {
    begin(kFiveRows, 35);
    EXPECT_EQ(row(2).player1Name, "ELI");
    EXPECT_EQ(row(3).player1Name, "AAA");
    EXPECT_EQ(row(4).player1Name, "ZOE");
}

// A key sequence and what it leaves behind. A cursor of 0 to 2 is the letter being edited, and 3
// means that the name is confirmed.
struct InitialsCase {
    const char* what;
    std::vector<int> keys;
    const char* name1;
    int cursor1;
    const char* name2;
    int cursor2;
    // How often the confirm sound is heard: once for each name confirmed, and not again for the
    // key that leaves.
    int confirms;
    bool leaving;
};

// Plays each sequence on a new row 1 that starts as AAA AAA. For example R, R, T, D moves the
// first cursor 0, 1, 2, 1 and then turns the second letter into B, giving ABA with the cursor at
// 1. The other player's name and cursor are checked each time, so a key that reaches the wrong
// player shows.
TEST_F(GameOver, PlayersEnterTheirInitialsAtTheSameTime) {
    const int A = ALLEGRO_KEY_A, D = ALLEGRO_KEY_D, R = ALLEGRO_KEY_R, T = ALLEGRO_KEY_T;
    const int L = ALLEGRO_KEY_LEFT, Rt = ALLEGRO_KEY_RIGHT, I = ALLEGRO_KEY_I, O = ALLEGRO_KEY_O;
    const InitialsCase cases[] = {
        {"next letter", {D}, "BAA", 0, "AAA", 0, 0, false},
        {"previous letter on A gives Z", {A}, "ZAA", 0, "AAA", 0, 0, false},
        {"next letter on Z gives A", {A, D}, "AAA", 0, "AAA", 0, 0, false},
        {"forward moves to the next letter", {R, D, D}, "ACA", 1, "AAA", 0, 0, false},
        {"back on the first letter stays", {T, T, D}, "BAA", 0, "AAA", 0, 0, false},
        {"back returns to the letter before", {R, R, T, D}, "ABA", 1, "AAA", 0, 0, false},
        {"the third forward confirms", {R, R, R}, "AAA", 3, "AAA", 0, 1, false},
        {"a confirmed name is fixed", {D, R, R, R, D, A, T, R}, "BAA", 3, "AAA", 0, 1, false},
        {"one confirmed player cannot leave", {R, R, R, R, T}, "AAA", 3, "AAA", 0, 1, false},
        {"the second player edits the second name", {Rt, I, L}, "AAA", 0, "BZA", 1, 0, false},
        {"both confirmed, forward leaves", {R, R, R, I, I, I, R}, "AAA", 3, "AAA", 3, 2, true},
        {"both confirmed, back leaves", {R, R, R, I, I, I, O}, "AAA", 3, "AAA", 3, 2, true},
        {"released keys do nothing", {-D, -R, -Rt, -I}, "AAA", 0, "AAA", 0, 0, false},
        {"keys of the other layout do nothing", {ALLEGRO_KEY_E, ALLEGRO_KEY_U, ALLEGRO_KEY_Z, ALLEGRO_KEY_X},
         "AAA", 0, "AAA", 0, 0, false},
    };
    for (const InitialsCase& c : cases) {
        TemporaryDirectory fresh;
        begin(kFiveRows, 45);
        pastFadeIn();
        // Drops what the fade-in played, so that the log holds only what the keys caused.
        sounds.clear();
        press(c.keys);
        // Fatal, because the checks below look at row 1 and would otherwise judge somebody else's
        // row.
        ASSERT_EQ(screen->newRow, 1);
        EXPECT_EQ(row(1).player1Name, c.name1) << c.what;
        EXPECT_EQ(screen->cursor1, c.cursor1) << c.what;
        EXPECT_EQ(row(1).player2Name, c.name2) << c.what;
        EXPECT_EQ(screen->cursor2, c.cursor2) << c.what;
        EXPECT_EQ(sounds.count(kConfirm), c.confirms) << c.what;
        EXPECT_EQ(screen->leaving, c.leaving) << c.what;
        EXPECT_EQ(row(0).player1Name, "ROB") << c.what << ": no other row changes";
    }
}

// A result of 5 is under the table's lowest 10, so no row is made. The forward and back keys of
// either player then leave at once, while the letter keys do nothing.
TEST_F(GameOver, WithNothingToEnterForwardOrBackLeaves) {
    struct Case {
        int key;
        bool leaves;
    };
    const Case cases[] = {
        {ALLEGRO_KEY_A, false}, {ALLEGRO_KEY_D, false}, {ALLEGRO_KEY_LEFT, false}, {ALLEGRO_KEY_RIGHT, false},
        {ALLEGRO_KEY_R, true},  {ALLEGRO_KEY_T, true},  {ALLEGRO_KEY_I, true},     {ALLEGRO_KEY_O, true},
    };
    for (const Case& c : cases) {
        TemporaryDirectory fresh;
        begin(kFiveRows, 5);
        pastFadeIn();
        keyDown(c.key);
        EXPECT_EQ(screen->leaving, c.leaves) << c.key;
        EXPECT_EQ(sounds.count(kConfirm), 0);
    }
}

// Enter leaves once nothing is left to enter here, and only then.
TEST_F(GameOver, EnterLeavesOnceNothingIsLeftToEnter) {
    struct Case {
        const char* what;
        int finalScore;
        std::vector<int> before;
        bool leaves;
    };
    const Case cases[] = {
        {"no new result", 5, {}, true},
        {"nobody confirmed", 45, {}, false},
        {"one player confirmed", 45, {ALLEGRO_KEY_R, ALLEGRO_KEY_R, ALLEGRO_KEY_R}, false},
        {"both confirmed", 45, {ALLEGRO_KEY_R, ALLEGRO_KEY_R, ALLEGRO_KEY_R, ALLEGRO_KEY_I, ALLEGRO_KEY_I, ALLEGRO_KEY_I},
         true},
    };
    for (const Case& c : cases) {
        // The main Enter key and the one on the number pad have different key codes, so both are
        // tried.
        for (int enter : {ALLEGRO_KEY_ENTER, ALLEGRO_KEY_PAD_ENTER}) {
            TemporaryDirectory fresh;
            begin(kFiveRows, c.finalScore);
            pastFadeIn();
            press(c.before);
            keyDown(enter);
            EXPECT_EQ(screen->leaving, c.leaves) << c.what;
            // Only these cases have a new row at index 1. With a result of 5 that row is KIT's.
            if (c.finalScore == 45) {
                EXPECT_EQ(row(1).player1Name, "AAA") << c.what << ": Enter changes no letter";
            }
        }
    }
}

// The file read here has blank lines and extra spaces, and the one written has neither, which
// shows that the table was written anew from its rows. The first player turns A into B and the
// second turns A back into Z, hence BAA ZAA.
TEST_F(GameOver, LeavingFadesOutThenSavesAndGoesToTheTitle) {
    begin("ROB MIA 0 2 50\n\n\nKIT   JON 1 0 40\n", 45);
    pastFadeIn();
    press({ALLEGRO_KEY_D, ALLEGRO_KEY_R, ALLEGRO_KEY_R, ALLEGRO_KEY_R});
    press({ALLEGRO_KEY_LEFT, ALLEGRO_KEY_I, ALLEGRO_KEY_I, ALLEGRO_KEY_I, ALLEGRO_KEY_I});
    ASSERT_TRUE(screen->leaving);
    // During the fade-out neither the release of Escape, which would otherwise leave at once, nor
    // a letter key may have an effect: the screen stays and the saved name is still BAA.
    keyUp(ALLEGRO_KEY_ESCAPE);
    keyDown(ALLEGRO_KEY_D);
    // Two steps short of a full fade the screen must still be up. The three further steps bring
    // the total to one more than the fade and so past its end.
    tick(kFadeSteps - 2);
    EXPECT_EQ(engine->currentScreen, Game::kGameOverScreen) << "still fading";
    tick(3);
    EXPECT_EQ(engine->currentScreen, Game::kTitleScreen);
    EXPECT_EQ(TemporaryDirectory::read("highscores"), "ROB MIA 0 2 50\nBAA ZAA 0 2 45\nKIT JON 1 0 40\n");
}

// The text has blank lines, wide gaps and no final newline, all of which a save would tidy away.
// Reading back the very same text therefore proves that nothing was written, not merely that the
// rows are equal.
TEST_F(GameOver, WithoutANewResultTheFileIsLeftAsItIs) {
    const std::string untidy = "ROB MIA 0 2 50\n\n\nKIT   JON 1 0 40\nELI SAM 2 1 35\nZOE TED 0 1 20\nANN BEN 1 2 10";
    begin(untidy, 5);
    pastFadeIn();
    keyDown(ALLEGRO_KEY_R);
    tick(3 * kFadeSteps);
    EXPECT_EQ(engine->currentScreen, Game::kTitleScreen);
    EXPECT_EQ(TemporaryDirectory::read("highscores"), untidy);
}

// A power cut while the table shows the confirmed row must not lose it.
TEST_F(GameOver, TheRowIsSavedOnceBothPlayersConfirm) {
    const std::string saved = "ROB MIA 0 2 50\nBAA AAA 0 2 45\nKIT JON 1 0 40\nELI SAM 2 1 35\nZOE TED 0 1 20\n";
    begin(kFiveRows, 45);
    pastFadeIn();
    // The first player's three forwards confirm BAA, but the row is not complete yet, so the file
    // must still hold the old five rows.
    press({ALLEGRO_KEY_D, ALLEGRO_KEY_R, ALLEGRO_KEY_R, ALLEGRO_KEY_R});
    EXPECT_EQ(TemporaryDirectory::read("highscores"), kFiveRows) << "one player confirmed";
    press({ALLEGRO_KEY_I, ALLEGRO_KEY_I, ALLEGRO_KEY_I});
    EXPECT_EQ(TemporaryDirectory::read("highscores"), saved) << "both confirmed";
    // The save must leave the row where it was shown, as the screen stays open until a further
    // key.
    EXPECT_EQ(screen->newRow, 1);
    // Leaving must not record the result again: a second 45 would go in below the first and push
    // ZOE out of the file.
    press({ALLEGRO_KEY_R});
    tick(3 * kFadeSteps);
    ASSERT_EQ(engine->currentScreen, Game::kTitleScreen);
    EXPECT_EQ(TemporaryDirectory::read("highscores"), saved) << "leaving saves it no second time";
}

// A game with the computer keeps its row like any other, with CPU for the computer's
// hero; only the player is asked for initials, and their confirming saves the row.
TEST_F(GameOver, OnlyThePlayerIsAskedForInitialsTheComputerIsCPU) {
    const struct {
        const char* what;
        int computer;
        std::vector<int> computersKeys;
        std::vector<int> keys;
        const char* saved;
    } cases[] = {
        {"the computer as hero 2", 1, {ALLEGRO_KEY_RIGHT, ALLEGRO_KEY_I, ALLEGRO_KEY_LEFT, ALLEGRO_KEY_O},
         {ALLEGRO_KEY_D, ALLEGRO_KEY_R, ALLEGRO_KEY_R, ALLEGRO_KEY_R},
         "ROB MIA 0 2 50\nBAA CPU 0 2 45\nKIT JON 1 0 40\nELI SAM 2 1 35\nZOE TED 0 1 20\n"},
        {"the computer as hero 1", 0, {ALLEGRO_KEY_D, ALLEGRO_KEY_R, ALLEGRO_KEY_A, ALLEGRO_KEY_T},
         {ALLEGRO_KEY_RIGHT, ALLEGRO_KEY_I, ALLEGRO_KEY_I, ALLEGRO_KEY_I},
         "ROB MIA 0 2 50\nCPU BAA 0 2 45\nKIT JON 1 0 40\nELI SAM 2 1 35\nZOE TED 0 1 20\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TemporaryDirectory fresh;
        TemporaryDirectory::write("highscores", kFiveRows);
        // Builds the screen by hand because the computer's seat has to be marked before the screen
        // starts, and begin() has no way to pass it. A new screen for each case also clears the
        // mark of the one before.
        screen.reset(new Game::GameOverScreen(InitialsLayout::keyboard()));
        screen->result.points = 45;
        screen->result.classes[0] = Player::kWarrior;
        screen->result.classes[1] = Player::kMage;
        screen->result.computer[c.computer] = true;
        enter(Game::kGameOverScreen, screen.get());
        pastFadeIn();
        ASSERT_EQ(screen->newRow, 1);
        EXPECT_EQ(c.computer == 0 ? row(1).player1Name : row(1).player2Name, "CPU");
        // The computer's own keys change nothing of its initials.
        press(c.computersKeys);
        // The computer's name stands ready from the start, yet that alone must not save the row:
        // the player is still typing.
        EXPECT_EQ(TemporaryDirectory::read("highscores"), kFiveRows) << "nothing confirmed yet";
        // One name confirmed is enough here, so the file is checked straight after these keys with
        // no leaving in between.
        press(c.keys);
        EXPECT_EQ(TemporaryDirectory::read("highscores"), c.saved);
        EXPECT_EQ(c.computer == 0 ? row(1).player1Name : row(1).player2Name, "CPU");
    }
}

// Another game that saved while this one showed the table keeps its row.
TEST_F(GameOver, ARowSavedMeanwhileByAnotherGameIsKept) {
    begin(kFiveRows, 45);
    pastFadeIn();
    // Stands for the second game: its record() goes to the same file while the screen still shows
    // the table it read earlier. The 30 takes row 3 between 35 and 20, and ANN's 10 drops out.
    HighScoreTable other;
    int otherRow;
    ASSERT_TRUE(other.record(Score{30, Player::kRogue, Player::kRogue, "OTH", "ERS"}, otherRow));
    EXPECT_EQ(otherRow, 3);
    // Confirming has to merge with the file as it is now. From 50 40 35 30 20 and the new 45 come
    // 50 45 40 35 30. Saving the screen's older table would have brought back 20 and lost the 30.
    press({ALLEGRO_KEY_R, ALLEGRO_KEY_R, ALLEGRO_KEY_R, ALLEGRO_KEY_I, ALLEGRO_KEY_I, ALLEGRO_KEY_I});
    EXPECT_EQ(TemporaryDirectory::read("highscores"),
              "ROB MIA 0 2 50\nAAA AAA 0 2 45\nKIT JON 1 0 40\nELI SAM 2 1 35\nOTH ERS 1 1 30\n");
    // The screen shows the merged table too, with the other game's row in it.
    EXPECT_EQ(pointsOf(screen->table), "50 45 40 35 30 ");
}

// The two-row table has room, so 45 would enter it if the result were not a replay's. The blank
// lines and wide gaps in the file would vanish if it were saved.
TEST_F(GameOver, ReplayedResultIsShownButNeverEnteredNorSaved) {
    const std::string file = "ROB MIA 0 2 50\n\n\nKIT   JON 1 0 40\n";
    replayed = true;
    begin(file, 45);
    EXPECT_FALSE(screen->entering);
    EXPECT_EQ(screen->newRow, Game::GameOverScreen::kNoRow);
    pastFadeIn();
    keyDown(ALLEGRO_KEY_R);
    tick(3 * kFadeSteps);
    EXPECT_EQ(engine->currentScreen, Game::kTitleScreen);
    EXPECT_EQ(TemporaryDirectory::read("highscores"), file);
}

// Escape acts on its release and without a fade: the title is current with no tick in between. The
// initials are kept as far as they got, here BBA after B, forward, B, and CAA after two steps from
// A.
TEST_F(GameOver, EscapeReleasedSavesUnfinishedInitialsAndLeavesAtOnce) {
    begin(kFiveRows, 45);
    pastFadeIn();
    press({ALLEGRO_KEY_D, ALLEGRO_KEY_R, ALLEGRO_KEY_D, ALLEGRO_KEY_RIGHT, ALLEGRO_KEY_RIGHT});
    keyDown(ALLEGRO_KEY_ESCAPE);
    EXPECT_EQ(engine->currentScreen, Game::kGameOverScreen) << "pressed only";
    keyUp(ALLEGRO_KEY_ESCAPE);
    EXPECT_EQ(engine->currentScreen, Game::kTitleScreen);
    // One start exactly, so leaving by Escape does not enter the title twice.
    EXPECT_EQ(stand[Game::kTitleScreen].starts, 1);
    EXPECT_EQ(TemporaryDirectory::read("highscores"),
              "ROB MIA 0 2 50\nBBA CAA 0 2 45\nKIT JON 1 0 40\nELI SAM 2 1 35\nZOE TED 0 1 20\n");
}

// A visit cut short by the program's end, and the file it must leave.
struct EndingCase {
    const char* what;
    std::string file;
    int finalScore;
    std::vector<int> keys;
    std::string saved;
};

// Closing the window, or a quit signal, while a new result is on the screen keeps it
// as Escape would; without a new result the file is not touched.
TEST_F(GameOver, TheProgramEndingKeepsANewResultAsItStands) {
    // Untidy on purpose: a save rewrites it without the blank lines, so the text shows whether one
    // took place.
    const std::string untidy = "ROB MIA 0 2 50\n\n\nKIT   JON 1 0 40\n";
    const EndingCase cases[] = {
        {"initials half typed", kFiveRows, 45,
         {ALLEGRO_KEY_D, ALLEGRO_KEY_R, ALLEGRO_KEY_D, ALLEGRO_KEY_RIGHT, ALLEGRO_KEY_RIGHT},
         "ROB MIA 0 2 50\nBBA CAA 0 2 45\nKIT JON 1 0 40\nELI SAM 2 1 35\nZOE TED 0 1 20\n"},
        {"both confirmed, fading out", untidy, 45,
         {ALLEGRO_KEY_D, ALLEGRO_KEY_R, ALLEGRO_KEY_R, ALLEGRO_KEY_R, ALLEGRO_KEY_I, ALLEGRO_KEY_I, ALLEGRO_KEY_I,
          ALLEGRO_KEY_I},
         "ROB MIA 0 2 50\nBAA AAA 0 2 45\nKIT JON 1 0 40\n"},
        {"no new result", untidy + kFiveRows, 5, {ALLEGRO_KEY_D}, untidy + kFiveRows},
    };
    for (const EndingCase& c : cases) {
        // Overwrites the file of the case before, so these cases can share the fixture's folder.
        begin(c.file, c.finalScore);
        pastFadeIn();
        press(c.keys);
        closeProgram();
        EXPECT_EQ(TemporaryDirectory::read("highscores"), c.saved) << c.what;
        // Clears the engine's quit request, which would otherwise carry over into the next case.
        engine->quit = false;
    }
}

// Presses the keys without a tick after begin(), while the fade-in is still on. Letters, forward
// and the release of Escape must all be lost, not kept for later: once the fade is over, one press
// of D gives BAA and not CAA.
TEST_F(GameOver, FadeInSwallowsKeys) {
    begin(kFiveRows, 45);
    press({ALLEGRO_KEY_D, ALLEGRO_KEY_R, ALLEGRO_KEY_RIGHT, -ALLEGRO_KEY_ESCAPE});
    EXPECT_EQ(engine->currentScreen, Game::kGameOverScreen);
    EXPECT_EQ(row(1).player1Name, "AAA");
    EXPECT_EQ(row(1).player2Name, "AAA");
    EXPECT_EQ(screen->cursor1, 0);
    pastFadeIn();
    keyDown(ALLEGRO_KEY_D);
    EXPECT_EQ(row(1).player1Name, "BAA");
}

// Enters the same screen object twice. The first visit leaves cursors at 3 and the leaving mark
// set, so the second shows that starting resets them. It must also read the file again: the 45
// saved by the first visit is there, and the new 45 goes below it into row 2.
TEST_F(GameOver, EveryVisitReadsTheFileAfresh) {
    begin(kFiveRows, 45);
    pastFadeIn();
    // Six presses confirm both names and the seventh leaves.
    press({ALLEGRO_KEY_R, ALLEGRO_KEY_R, ALLEGRO_KEY_R, ALLEGRO_KEY_I, ALLEGRO_KEY_I, ALLEGRO_KEY_I, ALLEGRO_KEY_R});
    tick(3 * kFadeSteps);
    ASSERT_EQ(engine->currentScreen, Game::kTitleScreen);
    screen->result.points = 45;
    engine->jumpScreen(Game::kGameOverScreen);
    EXPECT_EQ(pointsOf(screen->table), "50 45 45 40 35 ");
    EXPECT_EQ(screen->newRow, 2);
    EXPECT_EQ(screen->cursor1, 0);
    EXPECT_EQ(screen->cursor2, 0);
    EXPECT_FALSE(screen->leaving);
    // The second visit must begin with a fade-in again, not with what was left of the fade-out.
    EXPECT_EQ(screen->transition, &screen->fades.in);
}

// Each layout's keys in the order: first player previous, next, forward, back;
// then the second player's.
struct LayoutCase {
    const char* name;
    const InitialsLayout& layout;
    int keys[8];
};

const LayoutCase kLayouts[] = {
    {"keyboard",
     InitialsLayout::keyboard(),
     {ALLEGRO_KEY_A, ALLEGRO_KEY_D, ALLEGRO_KEY_R, ALLEGRO_KEY_T, ALLEGRO_KEY_LEFT, ALLEGRO_KEY_RIGHT, ALLEGRO_KEY_I,
      ALLEGRO_KEY_O}},
    {"cabinet",
     InitialsLayout::cabinet(),
     {ALLEGRO_KEY_E, ALLEGRO_KEY_R, ALLEGRO_KEY_A, ALLEGRO_KEY_S, ALLEGRO_KEY_U, ALLEGRO_KEY_I, ALLEGRO_KEY_Z,
      ALLEGRO_KEY_X}},
};

// Checks both directions, from key to player and action and back again. Some keys are in both
// layouts with other meanings, such as R, which is the first player's forward on the keyboard and
// next letter on the cabinet, so a mix-up of layouts cannot pass.
TEST(InitialsLayout, EachLayoutGivesEveryPlayerFourKeys) {
    const InitialsLayout::Action actions[4] = {InitialsLayout::kPreviousLetter, InitialsLayout::kNextLetter,
                                               InitialsLayout::kForward, InitialsLayout::kBack};
    for (const LayoutCase& c : kLayouts) {
        for (int i = 0; i < 8; ++i) {
            const InitialsLayout::Binding b = c.layout.lookup(c.keys[i]);
            EXPECT_EQ(b.player, i / 4) << c.name << " key " << i;
            EXPECT_EQ(b.action, actions[i % 4]) << c.name << " key " << i;
            // What the page names is the key that does it.
            EXPECT_EQ(c.layout.keyOf(i / 4, actions[i % 4]), c.keys[i]) << c.name << " key " << i;
        }
        // Keys that belong to neither player in either layout, Enter and Escape among them: the
        // screen handles those two apart from the bindings.
        for (int other : {ALLEGRO_KEY_ESCAPE, ALLEGRO_KEY_1, ALLEGRO_KEY_W, ALLEGRO_KEY_UP, ALLEGRO_KEY_ENTER})
            EXPECT_EQ(c.layout.lookup(other).action, InitialsLayout::kNoAction) << c.name << " " << other;
    }
}

TEST_F(GameOver, BothLayoutsDriveTheInitialsEntry) {
    for (const LayoutCase& c : kLayouts) {
        TemporaryDirectory fresh;
        begin(kFiveRows, 45, c.layout);
        pastFadeIn();
        sounds.clear();
        const int* k = c.keys;
        // The first player goes next, forward, previous: B, then Z in the second place. The second
        // goes next twice to C, forward and back to the first letter, then previous to B. That
        // uses all eight keys of the layout once or more.
        press({k[1], k[2], k[0], k[5], k[5], k[6], k[7], k[4]});
        EXPECT_EQ(row(1).player1Name, "BZA") << c.name;
        EXPECT_EQ(screen->cursor1, 1) << c.name;
        EXPECT_EQ(row(1).player2Name, "BAA") << c.name;
        EXPECT_EQ(screen->cursor2, 0) << c.name;
        // The first cursor stands at 1 and needs two forwards to confirm, the second stands at 0
        // and needs three.
        press({k[2], k[2], k[6], k[6], k[6]});
        EXPECT_EQ(sounds.count(kConfirm), 2) << c.name;
        EXPECT_FALSE(screen->leaving) << c.name;
        keyDown(k[7]);
        EXPECT_TRUE(screen->leaving) << c.name;
    }
}

// A state of the table's file that may go wrong, the games played on it, and what must remain.
struct FaultCase {
    const char* what;
    // Run in the child, in the case's own folder, before the games start.
    std::function<bool()> setUp;
    // As an ordinary user, for whom a mode-0200 table is unreadable.
    bool asPlayer;
    // Each result is one game, all started on the table before any saves.
    std::vector<int> results;
    // What the file holds afterwards, and a line the games said on stderr ("" for none).
    const char* file;
    // Compared with the whole file, character for character. It is empty where the path names no
    // readable file.
    std::string table;
    std::string said;
};

// The ordinary user that the child turns into when the tests run as root, since root may read a
// file whatever its mode.
constexpr uid_t kPlayerId = 65534;  // nobody
// The time one case may take before its child counts as hung and is killed.
constexpr double kFaultCaseSeconds = 60.0;
// The exit status of a child that could not prepare its case. It differs from the 0 and 1 that
// report how the games ended, so the parent can count the case as not made instead of failed.
constexpr int kCannotSetUp = 77;

// Returns true so that it can stand in a chain of set-up steps joined by &&.
bool put(const std::string& text) {
    TemporaryDirectory::write("highscores", text);
    return true;
}

// One case leaves its table at mode 0200, which its owner cannot read either, so the mode is
// opened first. Where the path does not exist chmod fails, and that is ignored.
std::string readAsOwner(const char* name) {
    chmod(name, 0600);
    return TemporaryDirectory::read(name);
}

// The table's own faults, each through whole game-over visits in a child that is
// killed if it hangs: the results the players confirm are kept whatever the table was.
TEST_F(GameOver, TheTablesFaultsLoseNoResult) {
    const std::string three = "AAA BBB 0 0 30\nCCC DDD 0 0 20\nEEE FFF 0 0 10\n";
    const std::string ours = "AAA AAA 0 2 ";
    const FaultCase cases[] = {
        {"a table the player may not read is never saved over",
         [] {
             // The folder is opened to others so that the ordinary user can get at the table in
             // it. As root the file is also given to that user; otherwise it is the tester's own
             // already. Mode 0200 then allows writing but not reading, so a careless save could
             // succeed and wipe out the rows.
             return put(kFiveRows) && chmod(".", 0755) == 0 &&
                    (geteuid() != 0 || chown("highscores", kPlayerId, kPlayerId) == 0) && chmod("highscores", 0200) == 0;
         },
         true, {45}, "highscores", kFiveRows, "The high scores could not be read: ./highscores: Permission denied"},
        {"a folder in place of the table is left alone", [] { return mkdir("highscores", 0755) == 0; }, false, {45},
         "highscores/nothing", "", "./highscores: a folder, not a file"},
        {"a missing table records the game", [] { return true; }, false, {45}, "highscores", ours + "45\n", ""},
        {"an empty table records even 0 points", [] { return put(""); }, false, {0}, "highscores", ours + "0\n", ""},
        {"a dangling link records the game where it points", [] { return symlink("kept", "highscores") == 0; },
         false, {45}, "kept", ours + "45\n", ""},
        {"a three-row table grows", [&three] { return put(three); }, false, {5}, "highscores", three + ours + "5\n",
         ""},
        {"a damaged third row alone is left out",
         [] { return put("ROB MIA 0 2 50\nKIT JON 1 0 40\nELI SAM 2 1 X\nZOE TED 0 1 20\n"); }, false, {45},
         "highscores", "ROB MIA 0 2 50\n" + ours + "45\nKIT JON 1 0 40\nZOE TED 0 1 20\n",
         "The high scores had a damaged row, left out: ./highscores, line 3"},
        {"two games saving at once keep both rows", [] { return put(kFiveRows); }, false, {45, 30}, "highscores",
         "ROB MIA 0 2 50\n" + ours + "45\nKIT JON 1 0 40\nELI SAM 2 1 35\n" + ours + "30\n", ""},
    };
    // The mixer's thread may hold a lock at the fork that a child then waits on for ever.
    if (al_is_audio_installed()) al_uninstall_audio();
    const int confirmBoth[] = {ALLEGRO_KEY_R, ALLEGRO_KEY_R, ALLEGRO_KEY_R, ALLEGRO_KEY_I, ALLEGRO_KEY_I, ALLEGRO_KEY_I};
    // Names of the cases that could not be set up here, for the skip message at the end.
    std::string notMade;
    for (const FaultCase& c : cases) {
        TemporaryDirectory fresh;
        // Carries the child's stderr to the parent.
        int said[2];
        ASSERT_EQ(pipe(said), 0);
        // The child sets up the case and starts the games. It ends with _exit, as the games do, so
        // that no destructor or test report of the parent's runs a second time in a copy.
        const pid_t child = fork();
        if (child == 0) {
            dup2(said[1], STDERR_FILENO);
            close(said[0]);
            close(said[1]);
            if (!c.setUp()) _exit(kCannotSetUp);
            // The order matters: once setuid has given up root, the groups could no longer be
            // changed. It comes after setUp, which may need root for its chown.
            if (c.asPlayer && geteuid() == 0 &&
                (setgroups(0, nullptr) != 0 || setgid(kPlayerId) != 0 || setuid(kPlayerId) != 0))
                _exit(kCannotSetUp);
            // Two pipes hold the games together: each writes a byte to ready once it has read the
            // table, then waits for a byte on go before it saves.
            int ready[2], go[2];
            if (pipe(ready) != 0 || pipe(go) != 0) _exit(kCannotSetUp);
            std::vector<pid_t> games;
            for (int result : c.results) {
                const pid_t game = fork();
                if (game == 0) {
                    // A game whose starter is gone hears the end of the pipe and stops.
                    close(go[1]);
                    close(ready[0]);
                    // The null file keeps the table that setUp made.
                    begin(nullptr, result);
                    tick(kFadeSteps);
                    char byte = 0;
                    // Every game has read the table before any saves.
                    if (write(ready[1], &byte, 1) != 1 || read(go[0], &byte, 1) != 1) _exit(1);
                    // Confirming both names saves the row; the R after it leaves the screen, and
                    // the exit status tells whether the title was reached.
                    for (int key : confirmBoth) keyDown(key);
                    keyDown(ALLEGRO_KEY_R);
                    tick(3 * kFadeSteps);
                    _exit(engine->currentScreen == Game::kTitleScreen ? 0 : 1);
                }
                games.push_back(game);
            }
            // The starter gives up the ends it does not use. Were its copy of ready[1] left open,
            // the read below would wait for ever when a game dies early instead of seeing the end
            // of the pipe.
            close(go[0]);
            close(ready[1]);
            const std::string bytes(c.results.size(), '\0');
            char byte;
            bool ok = true;
            for (size_t i = 0; i < bytes.size() && ok; ++i) ok = read(ready[0], &byte, 1) == 1;
            // One byte for each game, as each reads exactly one. If a game failed to report,
            // nothing is written, and closing go[1] lets the waiting ones see the end of the pipe
            // and stop.
            ok = ok && write(go[1], bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
            close(go[1]);
            for (pid_t game : games) {
                int status = 0;
                // ok stands last so that waitpid runs for each game even after one has failed; in
                // front it would cut the rest short.
                ok = waitpid(game, &status, 0) == game && WIFEXITED(status) && WEXITSTATUS(status) == 0 && ok;
            }
            _exit(ok ? 0 : 1);
        }
        // Must be closed before reading: while the parent itself holds a write end, the end of the
        // pipe never comes.
        close(said[1]);
        std::string stderrText;
        bool ended = false;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(kFaultCaseSeconds);
        // Reads while the games run, so that a full pipe cannot block them. read gives 0 once the
        // child and its games have all closed their stderr, which is taken as the end. The wait of
        // 100 ms at a time keeps the deadline in view even when nothing is said.
        while (!ended && std::chrono::steady_clock::now() < deadline) {
            pollfd wait = {said[0], POLLIN, 0};
            if (poll(&wait, 1, 100) <= 0) continue;
            char buffer[512];
            const ssize_t got = read(said[0], buffer, sizeof buffer);
            if (got <= 0) ended = true;
            else stderrText.append(buffer, static_cast<size_t>(got));
        }
        close(said[0]);
        // Killing the starter also closes its end of the go pipe, so games waiting there stop as
        // well.
        if (!ended) kill(child, SIGKILL);
        int status = 0;
        // Collects the child in either case, before the assertion below can end the test.
        waitpid(child, &status, 0);
        ASSERT_TRUE(ended) << c.what << ": hung";
        if (WIFEXITED(status) && WEXITSTATUS(status) == kCannotSetUp) {
            notMade += std::string(c.what) + "; ";
            continue;
        }
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << c.what << ": a game did not end well";
        EXPECT_EQ(readAsOwner(c.file), c.table) << c.what;
        // A case with nothing to say demands silence, so an unexpected warning fails it. Otherwise
        // the line has to be there in full, up to its newline, and other text may stand around it.
        if (c.said.empty()) EXPECT_EQ(stderrText, "") << c.what;
        else EXPECT_NE(stderrText.find(c.said + "\n"), std::string::npos) << c.what << ": said " << stderrText;
    }
    // Skips only after the other cases have been checked, so their failures are still reported.
    if (!notMade.empty()) GTEST_SKIP() << "not made here (no ordinary user to become): " << notMade;
}

// ---- drawing ----

// Hero sheets of known colours, put in place of the real ones for one test.
class GameOverDrawing : public GameOver {
protected:
    void SetUp() override {
        // The base goes first here and last in TearDown, so the pictures are swapped while the rig
        // stands.
        GameOver::SetUp();
        saved[0] = Warrior::warrior;
        saved[1] = Mage::mage;
        saved[2] = Rogue::rogue;
        Warrior::warrior = Canvas::solid(96, 96, al_map_rgb(200, 0, 0));
        Mage::mage = Canvas::solid(96, 96, al_map_rgb(0, 0, 200));
        Rogue::rogue = Canvas::solid(96, 96, al_map_rgb(200, 0, 200));
        // The page's pictures and fonts from the project, whichever folder a test is in.
        Assets::setDataFolder(projectRoot());
    }
    void TearDown() override {
        // Destroys this test's own sheets before the pointers go back; the other way round the
        // real sheets would be destroyed and these leaked.
        al_destroy_bitmap(Warrior::warrior);
        al_destroy_bitmap(Mage::mage);
        al_destroy_bitmap(Rogue::rogue);
        Warrior::warrior = saved[0];
        Mage::mage = saved[1];
        Rogue::rogue = saved[2];
        Assets::setDataFolder(".");
        GameOver::TearDown();
    }
    // Draws one warrior and looks at the middle pixel: if it is still black, no portrait was
    // drawn, and the portrait test has nothing to check.
    bool heroesDrawPortraits() {
        Canvas probe(48, 48);
        Warrior().renderScreen(0, 0);
        return !probe.isBlack(24, 24);
    }
    // Takes no target: the picture lands in the Canvas that the test made before calling this.
    void render() { screen->render(engine, 0.0); }

    ALLEGRO_BITMAP* saved[3] = {};
};

// Where a portrait should stand, by its top left corner, and its colour.
struct Box {
    int x, y;
    Canvas::Rgba colour;
};

// Where the page puts things.
constexpr int kRowTop[] = {112, 196, 280, 364, 448};
// Offsets from a row's top: its text starts 24 pixels down, its portraits 16. Row 1 thus has text
// from y = 220 and portraits from y = 212.
constexpr int kRowText = 24;
constexpr int kRowPortrait = 16;
// The x and y of the two portraits that show the result's own heroes, first player first.
constexpr int kEndingPortraits[2][2] = {{100, 88}, {172, 88}};
const Canvas::Rgba kPanelInside{28, 24, 38, 255};

// A 48 x 48 portrait of one colour: its corners inside, and the pixels just outside each
// edge not of it.
bool filled(const Canvas& canvas, const Box& box) {
    // 47 is the last pixel inside and 48 the first outside. The corners catch a portrait that is
    // too small or shifted, and the four points below one that is too large.
    const int inside[][2] = {{0, 0}, {47, 0}, {0, 47}, {47, 47}, {24, 24}};
    for (const auto& p : inside)
        if (!(canvas.at(box.x + p[0], box.y + p[1]) == box.colour)) return false;
    const int outside[][2] = {{-1, 24}, {48, 24}, {24, -1}, {24, 48}};
    for (const auto& p : outside)
        if (canvas.at(box.x + p[0], box.y + p[1]) == box.colour) return false;
    return true;
}

TEST_F(GameOverDrawing, PortraitsStandBesideTheNamesOfEveryRowAndTheResultsBesideItsEnd) {
    if (!heroesDrawPortraits()) GTEST_SKIP() << "hero portraits are not drawn yet";
    // Five rows with points of at least 10, so the result of 5 makes no entry and the rows stay as
    // written. Three of them have class codes that stand for no hero; the rows must still be kept.
    begin("ROB MIA 0 1 50\nKIT JON 2 0 40\nODD ONE 7 -1 30\nODD TWO 7 7 20\nODD SIX 9 9 10\n", 5);
    // Changed after the start but before drawing, to a pair that no row shows, so the result's
    // portraits cannot be mistaken for a row's.
    screen->result.classes[0] = Player::kRogue;
    screen->result.classes[1] = Player::kMage;
    pastFadeIn();
    Canvas canvas;
    render();
    const Canvas::Rgba red{200, 0, 0, 255}, blue{0, 0, 200, 255}, purple{200, 0, 200, 255};
    const Box boxes[] = {
        {500, kRowTop[0] + kRowPortrait, red}, {732, kRowTop[0] + kRowPortrait, purple},  // file codes 0 1
        {500, kRowTop[1] + kRowPortrait, blue}, {732, kRowTop[1] + kRowPortrait, red},    // file codes 2 0
        {kEndingPortraits[0][0], kEndingPortraits[0][1], purple},                          // the result's own pair
        {kEndingPortraits[1][0], kEndingPortraits[1][1], blue},
    };
    for (const Box& b : boxes) EXPECT_TRUE(filled(canvas, b)) << b.x << "," << b.y;
    // Unknown class codes draw no portrait: the panel shows through.
    EXPECT_EQ(canvas.at(524, kRowTop[2] + kRowPortrait + 24), kPanelInside);
    // 524 and 756 are the middles of the two portrait places, 500 + 24 and 732 + 24. The row holds
    // the codes 7 and -1, so both a code too high and a negative one are covered.
    EXPECT_EQ(canvas.at(756, kRowTop[2] + kRowPortrait + 24), kPanelInside);
}

// Draws with no tick after the start, when the fade is at its darkest. The sample points are
// spread over the side columns, the table and the lower part of the page.
TEST_F(GameOverDrawing, TheFadeInCoversEverything) {
    begin(kFiveRows, 45);
    Canvas canvas;
    render();
    for (int x : {10, 160, 640, 1120})
        for (int y : {10, 300, 600}) EXPECT_TRUE(canvas.isBlack(x, y)) << x << "," << y;
}

// These matchers take ranges instead of exact values, so that smoothed letter edges do not decide
// a test.
bool isWhite(const Canvas::Rgba& c) { return c.r > 200 && c.g > 200 && c.b > 200; }
bool isYellow(const Canvas::Rgba& c) { return c.r > 200 && c.g > 200 && c.b < 60; }
bool isGreen(const Canvas::Rgba& c) { return c.g > 200 && c.r < 60 && c.b < 60; }
// Text over the panel: anything brighter than its inside.
bool isLit(const Canvas::Rgba& c) { return c.r + c.g + c.b > 3 * 60; }
bool isFallenRed(const Canvas::Rgba& c) { return c.r > 200 && c.g > 90 && c.g < 150 && c.b > 80 && c.b < 140; }
bool isPlayer1(const Canvas::Rgba& c) { return c.r > 100 && c.r < 140 && c.g > 180 && c.b > 230; }
bool isPlayer2(const Canvas::Rgba& c) { return c.r > 220 && c.g > 110 && c.g < 140 && c.b < 50; }

// The columns [first, last] of the pixels of a colour inside a region; first > last when none.
struct Span {
    int first = 1 << 20;
    int last = -1;
    bool empty() const { return first > last; }
};

// right and bottom are not part of the region, while the last column returned is. The rows are not
// told apart: the span covers the matches of all of them together.
Span spanOf(const Canvas& canvas, int left, int right, int top, int bottom, bool (*match)(const Canvas::Rgba&)) {
    Span span;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            if (match(canvas.at(x, y))) {
                span.first = std::min(span.first, x);
                span.last = std::max(span.last, x);
            }
    return span;
}

TEST_F(GameOverDrawing, NewRowIsYellowWithABlinkingGreenLetterBetweenArrowsUnderEachCursor) {
    if (!gameFontPresent()) GTEST_SKIP() << "the game's font is not in place yet";
    begin(kFiveRows, 45);
    pastFadeIn();
    // First player on the second letter, second player confirmed.
    press({ALLEGRO_KEY_R, ALLEGRO_KEY_I, ALLEGRO_KEY_I, ALLEGRO_KEY_I});
    Canvas canvas;
    render();
    for (int i = 0; i < 5; ++i) {
        const int top = kRowTop[i] + kRowText, bottom = top + 32;
        // The regions leave out the portraits, which cover 500 to 547 and 732 to 779: a sheet
        // colour of 200 would itself count as lit, being over 180.
        const Span left = spanOf(canvas, 330, 500, top, bottom, isLit);
        const Span right = spanOf(canvas, 780, 950, top, bottom, isLit);
        ASSERT_FALSE(left.empty()) << "row " << i;
        ASSERT_FALSE(right.empty()) << "row " << i;
        // Names end at 480; a narrow last letter leaves a few pixels of its cell empty.
        EXPECT_LE(left.last, 479) << "row " << i << ": names end at 480";
        EXPECT_GE(left.last, 467) << "row " << i << ": names end at 480";
        EXPECT_NEAR(right.first, 800, 4) << "row " << i << ": names start at 800";
        EXPECT_FALSE(spanOf(canvas, 560, 720, top, bottom, isLit).empty()) << "row " << i << ": points";
        // The other rows must be white, and the area checked reaches 16 pixels above and below the
        // text so that a stray arrow would be found as well.
        if (i != 1) {
            EXPECT_FALSE(spanOf(canvas, 330, 950, top, bottom, isWhite).empty()) << "row " << i;
            EXPECT_TRUE(spanOf(canvas, 330, 950, top - 16, bottom + 16, isYellow).empty()) << "row " << i;
            EXPECT_TRUE(spanOf(canvas, 330, 950, top - 16, bottom + 16, isGreen).empty()) << "row " << i;
            continue;
        }
        EXPECT_TRUE(spanOf(canvas, 330, 950, top, bottom, isWhite).empty());
        EXPECT_FALSE(spanOf(canvas, 330, 500, top, bottom, isYellow).empty());
        EXPECT_FALSE(spanOf(canvas, 560, 720, top, bottom, isYellow).empty()) << "points in yellow";
        // The second of three letters: the middle third of the first name, lit.
        const int third = (left.last - left.first + 1) / 3;
        const Span green1 = spanOf(canvas, 330, 500, top, bottom, isGreen);
        ASSERT_FALSE(green1.empty());
        EXPECT_GE(green1.first, left.first + third - 3);
        EXPECT_LE(green1.last, left.first + 2 * third + 3);
        // An arrow over it and one under it, over the same letter.
        for (int y0 : {top - 16, bottom}) {
            const Span arrow = spanOf(canvas, 330, 500, y0, y0 + 14, isGreen);
            ASSERT_FALSE(arrow.empty()) << y0;
            EXPECT_GE(arrow.first, left.first + third - 3) << y0;
            EXPECT_LE(arrow.last, left.first + 2 * third + 3) << y0;
        }
        // A confirmed name is green as a whole, without arrows.
        const Span green2 = spanOf(canvas, 780, 950, top, bottom, isGreen);
        EXPECT_NEAR(green2.first, right.first, 3);
        EXPECT_NEAR(green2.last, right.last, 3);
        EXPECT_TRUE(spanOf(canvas, 780, 950, top, bottom, isYellow).empty());
        EXPECT_TRUE(spanOf(canvas, 780, 950, top - 16, top, isGreen).empty());
    }
    EXPECT_FALSE(spanOf(canvas, 0, 1280, 588, 612, isYellow).empty()) << "congratulations";

    // Half a blink on, the letter is unlit (yellow with its row) while the arrows stay.
    EXPECT_FALSE(screen->pictureChanged(false, 0.0));
    // The blink time in steps at 60 a second, and one more to be surely past the turn.
    tick(static_cast<int>(Game::GameOverScreen::kBlinkSeconds * 60) + 1);
    EXPECT_TRUE(screen->pictureChanged(false, 0.0));
    render();
    const int top = kRowTop[1] + kRowText;
    // The same canvas is drawn over. The letter's green must be gone while the arrow above it is
    // still there, so only the letter blinks.
    EXPECT_TRUE(spanOf(canvas, 330, 500, top, top + 32, isGreen).empty());
    EXPECT_FALSE(spanOf(canvas, 330, 500, top - 16, top, isGreen).empty());
    // A key shows the letter lit again at once.
    keyDown(ALLEGRO_KEY_D);
    render();
    EXPECT_FALSE(spanOf(canvas, 330, 500, top, top + 32, isGreen).empty());
}

// 7 is below the table's lowest 10. The message then stands at the height where a new entry is
// congratulated, and no row is yellow.
TEST_F(GameOverDrawing, WithoutANewResultAsksForMoreGold) {
    if (!gameFontPresent()) GTEST_SKIP() << "the game's font is not in place yet";
    begin(kFiveRows, 7);
    pastFadeIn();
    Canvas canvas;
    render();
    EXPECT_FALSE(spanOf(canvas, 0, 1280, 588, 612, isYellow).empty()) << "more gold";
    for (int i = 0; i < 5; ++i) {
        const int top = kRowTop[i] + kRowText;
        EXPECT_TRUE(spanOf(canvas, 330, 950, top, top + 32, isYellow).empty()) << "row " << i;
    }
}

TEST_F(GameOverDrawing, AnEmptyTableSaysSo) {
    if (!gameFontPresent()) GTEST_SKIP() << "the game's font is not in place yet";
    // A replayed game's result enters no table, which then stays empty.
    replayed = true;
    // Compares an empty table with one of a single row. That row stands at the top, so the middle
    // of the panel is dark unless the message is drawn there.
    for (bool empty : {true, false}) {
        TemporaryDirectory fresh;
        begin(empty ? "" : "ROB MIA 0 2 50\n", 7);
        pastFadeIn();
        Canvas canvas;
        render();
        // Half-way down the table, between where its third and fourth rows would stand.
        EXPECT_EQ(spanOf(canvas, 330, 950, 300, 324, isLit).empty(), !empty) << empty;
    }
}

// Who fell is named in their badge's colour with "fell" in red; the clock in yellow.
TEST_F(GameOverDrawing, ThePageSaysHowTheGameEnded) {
    // The page is told apart by colour alone, so without the font there are no letters to look at.
    if (!gameFontPresent()) GTEST_SKIP() << "the game's font is not in place yet";
    struct Case {
        const char* what;
        bool fell[2];
        bool (*firstLine)(const Canvas::Rgba&);
        bool red;
    };
    const Case cases[] = {
        {"the clock", {false, false}, isYellow, false},
        {"hero 1 fell", {true, false}, isPlayer1, true},
        {"hero 2 fell", {false, true}, isPlayer2, true},
        {"both fell", {true, true}, isFallenRed, true},
    };
    for (const Case& c : cases) {
        TemporaryDirectory fresh;
        begin(kFiveRows, 7);
        // Set after the start and before drawing; each case has a new screen, so no mark is left
        // from the one before.
        screen->result.fell[0] = c.fell[0];
        screen->result.fell[1] = c.fell[1];
        pastFadeIn();
        Canvas canvas;
        render();
        // Two lines of text are looked at, the first at y = 156 and the second at y = 186. When
        // the clock ended the game both are yellow; when somebody fell the second is red and has
        // no yellow.
        EXPECT_FALSE(spanOf(canvas, 30, 290, 156, 180, c.firstLine).empty()) << c.what;
        EXPECT_EQ(spanOf(canvas, 30, 290, 186, 210, isFallenRed).empty(), !c.red) << c.what;
        EXPECT_EQ(spanOf(canvas, 30, 290, 186, 210, isYellow).empty(), c.red) << c.what;
    }
}

// The keys named on the page are the layout's own: the two builds' pages differ in the
// keys and nowhere else.
TEST_F(GameOverDrawing, TheKeysPanelNamesTheLayoutsKeys) {
    if (!gameFontPresent()) GTEST_SKIP() << "the game's font is not in place yet";
    std::vector<Canvas::Rgba> pages[2];
    int layout = 0;
    for (const InitialsLayout* keys : {&InitialsLayout::keyboard(), &InitialsLayout::cabinet()}) {
        TemporaryDirectory fresh;
        // 45 makes a new entry, so the page is the one that asks for initials and names the keys
        // for it. Both pages are drawn after the same number of steps, which puts the blinking
        // letters in the same state.
        begin(kFiveRows, 45, *keys);
        pastFadeIn();
        Canvas canvas;
        render();
        for (int y = 0; y < 720; ++y)
            for (int x = 0; x < 1280; ++x) pages[layout].push_back(canvas.at(x, y));
        ++layout;
    }
    int keyColumn = 0, elsewhere = 0;
    for (int y = 0; y < 720; ++y)
        for (int x = 0; x < 1280; ++x) {
            // The pixels were stored row by row, so (x, y) is at y * 1280 + x in both pages.
            if (pages[0][y * 1280 + x] == pages[1][y * 1280 + x]) continue;
            const bool inKeys = x >= 1120 && x < 1256 && y >= 100 && y < 420;
            ++(inKeys ? keyColumn : elsewhere);
        }
    // At least one pixel has to differ: two equal pages would mean that the layout has no effect
    // on the panel.
    EXPECT_GT(keyColumn, 0);
    EXPECT_EQ(elsewhere, 0);
}

}  // namespace
