#pragma once

#include <allegro5/allegro.h>
#include <allegro5/allegro_audio.h>

#include <functional>

#include "engine/Screen.h"
#include "input/KeyLayout.h"
#include "play/MatchView.h"
#include "session/GameResult.h"
#include "world/Camera.h"

class Match;
class Session;
class Settings;

namespace Game {

// The screen a game is played on: it shows a session's match, passes on what the
// players press, plays the sounds of each step run for the first time, keeps the view
// on the heroes and hands the result on. How the game is fed is the session's.
class GameScreen : public Screen {
public:
    // The game shown; set before the screen starts, owned by whoever set it.
    Session* session = nullptr;
    MatchView view;
    // What the players see of the maze: always on the heroes.
    Camera camera;
    // Takes the result of a game that ran to its end, before the game-over screen starts.
    std::function<void(const GameResult&)> handResult;

    // The clock's end of a game, played as "TIME UP" shows.
    static ALLEGRO_SAMPLE* timeUp;
    // "TIME UP" stands this long over the last picture before the result.
    static constexpr double kTimeUpSeconds = 1.5;
    // The player's settings as they stand now (null: the defaults), owned by main: the
    // window losing the keyboard may pause the game too, besides letting go of the keys.
    const Settings* settings = nullptr;

    explicit GameScreen(const KeyLayout& keys) : keys(keys) {}

    void start(Engine* engine) override;
    void stop(Engine* engine) override;
    void handleEvents(Engine* engine, ALLEGRO_EVENT* event) override;
    void update(Engine* engine, double dt) override;
    void render(Engine* engine, double alpha) override;
    // The game's picture is its state's alone: it changes only by an update or an input.
    bool pictureChanged(bool touched, double) const override { return touched; }
    // Both heroes stop walking, as if every direction key were released.
    void releaseHeld(Engine* engine) override;
    // A game cut short by closing the program is still the last game played.
    void programEnds(Engine* engine) override;

private:
    // The sounds hold while the game stands still, and go on with it.
    void followPause() const;
    // A step ran for the first time: its sounds play. The end silences what its own step
    // started, but for its own sound, and fades the music out.
    static void playSounds(const Match& match);
    // The result to whoever takes it, then the game-over screen.
    void handOver(Engine* engine);

    const KeyLayout& keys;
    // How long "TIME UP" has stood; below 0 before the clock ends the game.
    double timeUpShown = -1.0;
};

}  // namespace Game
