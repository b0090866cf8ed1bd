#pragma once

#include <allegro5/allegro.h>
#include <allegro5/allegro_audio.h>
#include <allegro5/allegro_font.h>

#include <functional>
#include <string>

#include "engine/Screen.h"
#include "frontend/ScreenFades.h"

namespace Game {

class NetworkTitle;

// The first screen: the title slides down from above and, landed, rises and settles
// slowly; both players hold their start keys (1 and 2) together to go on to the
// instructions, or one player holds their own start key alone for two seconds to play
// with the computer.
// Escape released while waiting ends the program. Left alone for a while, it
// fades into a demo game, as arcade cabinets do.
class TitleScreen : public Screen {
public:
    static constexpr double kBlinkSeconds = 0.5;
    static constexpr double kStartBlinkSeconds = 0.05;
    static constexpr double kTitleStartY = -720.0;
    static constexpr double kTitleRestY = 16.0;
    static constexpr double kTitleSpeed = 720.0;
    // Once landed the title rises and settles by whole art pixels, a step at a time.
    static constexpr double kBobStepSeconds = 0.5;
    // No key or button pressed for this long starts the attract demo.
    static constexpr double kAttractSeconds = 30.0;
    // One start key held alone this long starts a game with the computer.
    static constexpr double kAloneSeconds = 2.0;
    // Who plays the game being started: both players, or the one player (0 or 1) who
    // held their start key alone, the computer steering the other hero.
    static constexpr int kBothPlayers = -1;
    // A network game whose partner left, taken up again here with the computer.
    static constexpr int kCarryOn = -2;
    // A pad's Back held this long opens the options; let go sooner, it quits as Escape does.
    static constexpr double kOptionsHoldSeconds = 1.0;
    static constexpr double kNotHeld = -1.0;
    static constexpr const char* kOptionsHint = "O, hold Back: options";

    static ALLEGRO_SAMPLE* titleStopSnd;
    static ALLEGRO_SAMPLE* startSnd;

    // Loaded by the first draw and kept as long as the screen (the whole program).
    ALLEGRO_BITMAP* titleImage = nullptr;
    ALLEGRO_BITMAP* creditsImage = nullptr;
    ALLEGRO_FONT* font = nullptr;
    // The invitation's second line and the network lines, in the HUD's size.
    ALLEGRO_FONT* smallFont = nullptr;
    // How long a pad's Back has been held, or kNotHeld.
    double backHeld = kNotHeld;
    // Both start keys were held together: on the way out.
    bool starting = false;
    // Left alone long enough: on the way to the demo.
    bool attracting = false;
    // Time since the screen started or since the last key or button press.
    double idleTime = 0.0;
    ScreenFades fades;
    // One of the fades while it runs; input is ignored meanwhile.
    Transition* transition = nullptr;
    bool player1Held = false;
    bool player2Held = false;
    // A start key went down while the network game the partner left may go on.
    bool carryingOn = false;
    // How long one start key has been held alone.
    double heldAlone = 0.0;
    // Told who plays as a game is started, before the screen leaves.
    std::function<void(int player)> choosePlayers;
    // Every game is played by this player with the computer (the settings or the
    // command line asked so): their start key alone starts at once. kBothPlayers: as
    // the players choose on the title.
    int onlyPlayer = kBothPlayers;
    // A network game's part of the title (null at one machine): the local player's
    // start keys go to the partner and both machines start together. Owned by main.
    NetworkTitle* network = nullptr;
    // Screen y of the title picture's top edge.
    double titleY = 0.0;
    bool titleLanded = false;
    // Time since the title landed, for its slow rise and fall.
    double landedFor = 0.0;
    bool textVisible = false;
    double blinkTimer = kBlinkSeconds;
    double blinkInterval = kBlinkSeconds;

    TitleScreen() = default;
    TitleScreen(const TitleScreen&) = delete;
    TitleScreen& operator=(const TitleScreen&) = delete;
    ~TitleScreen() override;

    void start(Engine* engine) override;
    void stop(Engine* engine) override;
    void handleEvents(Engine* engine, ALLEGRO_EVENT* event) override;
    void update(Engine* engine, double dt) override;
    void render(Engine* engine, double remainder) override;
    void releaseHeld(Engine* engine) override;
    bool pictureChanged(bool touched, double remainder) const override;

    // The blinking invitation to both players, its first line in `big` and its second in
    // `small`; the demo shows it too.
    static void drawInvitation(ALLEGRO_FONT* big, ALLEGRO_FONT* small);
    // Its two lines, and where their tops are.
    static constexpr const char* kInvitation[2] = {"Player 1 and Player 2", "press start together to begin"};
    // The line under the invitation that tells a player alone how to play with the computer.
    static constexpr const char* kAloneHint = "Alone? Hold your start key to play with the computer";
    // The invitation's second line when the computer plays every game, under the player's name.
    static constexpr const char* kOnlyInvitation = "press start to play with the computer";
    static constexpr float kInvitationY[2] = {606, 646};
    // Sizes whose letters are whole art pixels: four screen pixels and two.
    static constexpr int kFontSize = 32;
    static constexpr int kSmallFontSize = 16;

private:
    // What the picture is drawn from: two equal looks draw the same pixels.
    struct Look {
        double titleY;
        bool textVisible;
        bool starting;
        int veil;
        // The player holding their start key alone and how much of the hold is filled.
        int holding;
        int filled;
        // The network lines, which change with the connection.
        std::string network;
        bool operator==(const Look& o) const {
            return titleY == o.titleY && textVisible == o.textVisible && starting == o.starting && veil == o.veil &&
                   holding == o.holding && filled == o.filled && network == o.network;
        }
    };
    Look look(double remainder) const;
    // The look of the frame drawn last.
    Look shown = {};

    // The one player holding their start key while the other does not, or kBothPlayers.
    int holdingAlone() const;
    void drawHold() const;
    void blink(double dt);
    void slideTitle(double dt);
    void leave(Engine* engine, double dt);
};

}  // namespace Game
