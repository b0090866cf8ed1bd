#pragma once

#include <allegro5/allegro.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/Engine.h"
#include "engine/Screen.h"
#include "support/RecordingScreen.h"


// An engine whose four screen ids hold recording screens until a test puts
// the screen under test in its place.
class FrontendRig : public testing::Test {
protected:
    static constexpr int kScreens = 4;
    // A one-second fade is done after this many steps, whatever the rounding.
    static constexpr int kFadeSteps = 61;

    void SetUp() override;
    void TearDown() override;

    // Registers the screen under its id and makes it current through jumpScreen.
    void enter(int id, Game::Screen* screen);
    // Events and updates go to whatever screen is current, as in the main loop.
    void keyDown(int keycode);
    void keyUp(int keycode);
    void send(int type, int keycode);
    // The window loses the keyboard, as the engine hears it.
    void focusLost();
    // The close button: the loop ends at once and the program ends on the current screen.
    void closeProgram();
    void tick(int steps = 1);

    Game::Engine* engine = nullptr;
    RecordingScreen stand[kScreens];
};

// Runs a test inside a fresh temporary directory and returns to the old one;
// the high-score file is always ./highscores.
class TemporaryDirectory {
public:
    TemporaryDirectory();
    ~TemporaryDirectory();
    const std::string& path() const { return dir; }
    static void write(const std::string& name, const std::string& contents);
    static std::string read(const std::string& name);
    static bool exists(const std::string& name);
    // Names of the entries in the current directory, sorted.
    static std::string listing();

private:
    std::string dir;
    std::string previous;
};

// Where the tests started, which holds resources/.
const std::string& projectRoot();

// The font the screens use; text checks are skipped while it is missing.
bool gameFontPresent();
