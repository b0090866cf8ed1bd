#pragma once

#include <allegro5/allegro.h>

#include <ctime>
#include <functional>
#include <memory>

#include "engine/Screen.h"
#include "input/KeyLayout.h"
#include "input/LiveInputs.h"
#include "heroinput/StepInputs.h"
#include "match/Match.h"
#include "play/GameResult.h"
#include "play/MatchView.h"
#include "world/Camera.h"

class NetworkGame;
class ReplayPlayback;
class ReplayRecorder;

namespace Game {

// The screen a game is played on. It feeds the match its inputs step by step (the
// players' keys and pads, or a recording), plays the sounds each step made, keeps the
// view on the heroes, draws the match and hands its result on.
class GameScreen : public Screen {
public:
    // The game being played; made anew by each start.
    std::unique_ptr<Match> match;
    MatchView view;
    // What the players see of the maze: always on the heroes.
    Camera camera;
    // Records every game the players play here, when set.
    ReplayRecorder* recorder = nullptr;
    // Set before start to play a recorded game instead of the players' inputs;
    // dropped when the screen stops, so the next game is the players' own.
    ReplayPlayback* playback = nullptr;
    // Set for a network game: the match is played with the partner's machine, each
    // player steering one hero with any of their keys or pads. Owned by main.
    NetworkGame* network = nullptr;
    // A new game's seed when it is not a replay: the clock, or the tests' choice.
    std::function<unsigned()> newSeed = [] { return static_cast<unsigned>(std::time(nullptr)); };
    // Takes the result of a game that ran to its end, before the game-over screen starts.
    std::function<void(const GameResult&)> handResult;

    // The clock's end of a game, played as the game leaves for its result.
    static ALLEGRO_SAMPLE* timeUp;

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
    void programEnds(Engine* engine) override;

private:
    void leaveToTitle(Engine* engine);
    // The step that decided the game: the music stops, the result is kept.
    void endGame();
    // The result handed on to the game-over screen.
    void handOn();
    // A step of a network game, run by the rollback: only the first time it runs.
    void freshStep();
    void updateNetwork(Engine* engine);
    // A hero's input from any of the local player's keys or pads.
    void give(int hero, InputEvent event);
    // Plays what the last step made; after the end only what the end made.
    void playSounds();

    const KeyLayout& keys;
    LiveInputs live;
    // The inputs of the step being run; kept to reuse its storage.
    StepInputs given;
};

}  // namespace Game
