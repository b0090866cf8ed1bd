#pragma once

#include <allegro5/allegro.h>
#include <allegro5/allegro_audio.h>
#include <allegro5/allegro_font.h>

#include <memory>

#include "engine/Screen.h"
#include "frontend/ScreenFades.h"
#include "frontend/HighScoreTable.h"
#include "frontend/ScoreRows.h"
#include "input/InitialsLayout.h"
#include "session/GameResult.h"

class NetSession;

namespace Game {

// Shows how a game ended and the high scores after it. A result that beats a stored
// one takes its place, and both players enter their initials at the same time with
// their own four keys, which the page names. The new row is saved once both have
// confirmed their initials, or as it stands when the screen is left before; a replayed
// game's result is only shown.
class GameOverScreen : public Screen {
public:
    static constexpr int kNoRow = -1;
    static constexpr int kNameLength = 3;
    // A cursor here means the name is confirmed.
    static constexpr int kConfirmed = kNameLength;

    static ALLEGRO_SAMPLE* confirm;
    static ALLEGRO_SAMPLE* sting;
    static ALLEGRO_SAMPLE* fanfare;

    // The time a letter under a cursor is lit, then unlit.
    static constexpr double kBlinkSeconds = 0.4;

    // Loaded by the first draw; Assets keeps them.
    ALLEGRO_FONT* textFont = nullptr;
    ALLEGRO_FONT* midFont = nullptr;
    ALLEGRO_FONT* smallFont = nullptr;
    // The panels, drawn by the first draw and kept as long as the screen.
    ALLEGRO_BITMAP* page = nullptr;
    // Fading out towards the title.
    bool leaving = false;
    ScreenFades fades;
    // One of the fades while it runs; input is ignored meanwhile.
    Transition* transition = nullptr;
    // The table's rows and the heroes' portraits.
    ScoreRows rows;
    // The table row holding the new result, or kNoRow.
    int newRow = kNoRow;
    bool entering = false;
    // Letter position of each player: 0 to 2 while editing, kConfirmed when done.
    int cursor1 = 0;
    int cursor2 = 0;
    // The result to show, handed on by the game screen before this screen starts.
    GameResult result;
    // Showing a replayed game's result: the table is only shown, never changed.
    bool replayed = false;
    HighScoreTable table;
    // Set in a network game: the local player enters their own initials with any of
    // the keys and pads here, and the partner's come over the network. Owned by main.
    NetSession* network = nullptr;

    explicit GameOverScreen(const InitialsLayout& keys);
    GameOverScreen(const GameOverScreen&) = delete;
    GameOverScreen& operator=(const GameOverScreen&) = delete;
    ~GameOverScreen() override;
    void start(Engine* engine) override;
    void stop(Engine* engine) override;
    void handleEvents(Engine* engine, ALLEGRO_EVENT* event) override;
    void update(Engine* engine, double dt) override;
    void render(Engine* engine, double remainder) override;
    bool pictureChanged(bool touched, double remainder) const override;
    // A new result is saved as it stands, as leaving by Escape would.
    void programEnds(Engine* engine) override;

private:
    void placeResult();
    // The new row into the file, once: as it stands, or when both names are confirmed.
    void saveRow();
    void saveOnceConfirmed();
    void act(int player, InitialsLayout::Action action);
    // Nothing is left to enter here: a forward key or Enter leaves.
    bool doneHere() const;
    void leave();
    // The letters under the cursors are lit in this part of the blink.
    bool blinkLit() const;
    // The local player's initials as they stand, to the partner, once.
    void sendInitials();
    // The partner's initials once they came; back to the title once the partner is gone.
    void hearPartner(Engine* engine);
    std::string& name(int player);
    void drawRow(int row) const;
    // The blinking green letter under a cursor with its arrows, or the whole name once confirmed.
    void drawCursor(const std::string& name, int cursor, float x, float y, int align) const;
    void drawEnding() const;
    void drawKeys() const;
    void drawKey(const char* what, int keycode, int y, int arrow = 0) const;
    void drawMessage() const;

    const InitialsLayout& keys;
    // The players changed a letter or a cursor since the last frame.
    bool edited = true;
    bool initialsSent = false;
    bool rowSaved = false;
    // Seconds since the screen started, for the blink.
    double shownFor = 0.0;
    bool shownLit = true;
    // The veil of the frame drawn last.
    int shownVeil = Transition::kNoVeil;
};

}  // namespace Game
