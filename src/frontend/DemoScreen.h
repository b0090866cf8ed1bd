#pragma once

#include <allegro5/allegro.h>
#include <allegro5/allegro_font.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Screen.h"
#include "frontend/HighScoreTable.h"
#include "frontend/ScoreRows.h"
#include "frontend/ScreenFades.h"
#include "play/MatchView.h"
#include "session/ReplaySession.h"
#include "world/Camera.h"

namespace Game {

// The title's attract mode: a recorded game plays itself, silent, under a blinking
// "DEMO" and the title's invitation; the next time the high scores stand a while
// instead, and so on in turn. Any key or pad button, the end of the game or the
// table's time fades back to the title. The demos take turns; one that cannot be
// played is skipped.
// It is a replay session drawn by the game's own view, so that nothing here draws or
// steps a game a second way; it never records, and never touches the table.
class DemoScreen : public Screen {
public:
    static constexpr double kBlinkSeconds = 0.5;
    static constexpr int kDemoFontSize = 50;
    // How long the high scores stand when it is their turn.
    static constexpr double kTableSeconds = 10.0;

    // The replay files to show, in turn.
    explicit DemoScreen(std::vector<std::string> demos);
    ~DemoScreen() override;

    // Which file the next demo is tried from.
    std::size_t nextDemo = 0;
    // A demo was found and is being shown.
    bool playing = false;
    // The high scores are shown this time instead of a demo; the next visit shows the other.
    bool showingTable = false;
    bool tableNext = false;
    double tableShown = 0.0;
    // The stored results, read afresh for each showing; its path is set by main.
    HighScoreTable table;
    // Fading back to the title.
    bool leaving = false;
    bool demoVisible = true;
    double blinkTimer = kBlinkSeconds;
    ScreenFades fades;
    Transition* transition = nullptr;
    ALLEGRO_FONT* demoFont = nullptr;
    ALLEGRO_FONT* inviteFont = nullptr;
    ALLEGRO_FONT* tableFont = nullptr;
    ALLEGRO_FONT* titleFont = nullptr;
    ALLEGRO_BITMAP* tablePage = nullptr;

    void start(Engine* engine) override;
    void stop(Engine* engine) override;
    void handleEvents(Engine* engine, ALLEGRO_EVENT* event) override;
    void update(Engine* engine, double dt) override;
    void render(Engine* engine, double remainder) override;
    bool pictureChanged(bool touched, double remainder) const override;

    // The game being shown.
    std::unique_ptr<ReplaySession> demo;
    MatchView view;
    Camera camera;

private:
    // Loads the next playable demo, trying each file once.
    bool loadNext();
    void drawTable() const;
    ScoreRows rows;
    void leave();

    std::vector<std::string> demos;
    // The veil of the frame drawn last, and the blink.
    int shownVeil = Transition::kNoVeil;
    bool shownBlink = true;
};

}  // namespace Game
