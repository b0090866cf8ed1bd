#pragma once

#include <allegro5/allegro.h>
#include <allegro5/allegro_font.h>

#include <memory>
#include <string>
#include <vector>

#include "frontend/Fadein.h"
#include "frontend/Fadeout.h"
#include "play/GameScreen.h"
#include "replay/ReplayPlayback.h"

namespace Game {

// The title's attract mode: a recorded game plays itself, silent, under a blinking
// "DEMO" and the title's invitation. Any key or pad button, or the end of the game,
// fades back to the title. The demos take turns; one that cannot be played is skipped.
// It is the game screen itself, fed by a replay, so that nothing here draws or steps
// a game a second way; it never records, and never touches the high-score table.
class DemoScreen : public GameScreen {
public:
    static constexpr double kFadeSeconds = 1.0;
    static constexpr double kBlinkSeconds = 0.5;
    static constexpr int kDemoFontSize = 50;

    // The replay files to show, in turn.
    DemoScreen(const KeyLayout& keys, std::vector<std::string> demos);
    ~DemoScreen() override;

    // Which file the next demo is tried from.
    std::size_t nextDemo = 0;
    // A demo was found and is being shown.
    bool playing = false;
    // Fading back to the title.
    bool leaving = false;
    bool demoVisible = true;
    double blinkTimer = kBlinkSeconds;
    std::unique_ptr<Fadein> fadeIn;
    std::unique_ptr<Fadeout> fadeOut;
    Transition* transition = nullptr;
    ALLEGRO_FONT* demoFont = nullptr;
    ALLEGRO_FONT* inviteFont = nullptr;

    void start(Engine* engine) override;
    void stop(Engine* engine) override;
    void handleEvents(Engine* engine, ALLEGRO_EVENT* event) override;
    void update(Engine* engine, double dt) override;
    void render(Engine* engine, double remainder) override;
    bool pictureChanged(bool touched, double remainder) const override;

protected:
    // The demo game is over or was left: back to the title, never to the game-over screen.
    void exitTo(Engine* engine, int screen) override;

private:
    // Loads the next playable demo, trying each file once.
    bool loadNext();
    void leave();

    std::vector<std::string> demos;
    std::unique_ptr<ReplayPlayback> demo;
    // The veil of the frame drawn last.
    int shownVeil = Transition::kNoVeil;
};

}  // namespace Game
