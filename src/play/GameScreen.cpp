#include "play/GameScreen.h"

#include "engine/Engine.h"
#include "engine/ScreenId.h"
#include "engine/Sound.h"
#include "input/Command.h"
#include "input/Controls.h"
#include "match/Match.h"
#include "session/Session.h"

namespace Game {

ALLEGRO_SAMPLE* GameScreen::timeUp = nullptr;

namespace {
const char* const kTimeUpSoundPath = "resources/sound/timeup.wav";
}  // namespace

void GameScreen::start(Engine* engine) {
    session->freshStep = playSounds;
    session->begin(engine->clock());
    // The first frame is drawn before the first update: it must show the heroes already.
    MatchView::centre(*session->match(), camera);
    Sound::playLooping(engine->music);
    view.loadPictures();
}

void GameScreen::stop(Engine*) {
    Sound::stopAll();
    // Ended with both heroes standing: the clock ran out. Its sting rings on over the next screen.
    const Match* match = session->match();
    if (match && match->ended && match->ending() == Replay::kClock) Sound::play(timeUp, kTimeUpSoundPath);
}

void GameScreen::handleEvents(Engine* engine, ALLEGRO_EVENT* event) {
    const Controls::Commands& commands = engine->controls.read(*event, &keys);
    const Match* match = session->match();
    if (!match || match->ended) return;
    for (const Command& command : commands) {
        if (command.kind == Command::kBack) {
            session->leave();
            engine->jumpScreen(kTitleScreen);
            return;
        }
        if (command.kind == Command::kHero) session->press(command.player, command.hero);
    }
}

void GameScreen::releaseHeld(Engine* engine) {
    const Controls::Commands& releases = engine->controls.releaseAll();
    if (!session->match()) return;
    // Into the stream, so a recording keeps the releases too.
    for (const Command& command : releases)
        if (command.kind == Command::kHero) session->press(command.player, command.hero);
}

void GameScreen::programEnds(Engine*) { session->leave(); }

void GameScreen::playSounds(const Match& match) {
    if (match.endedThisStep()) Sound::stopAll();
    for (const SoundCue& cue : match.sounds()) {
        if (match.endedThisStep() && cue.sample != &Match::deathSound) continue;
        Sound::play(*cue.sample, cue.path);
    }
}

void GameScreen::update(Engine* engine, double) {
    if (!session->match()) return;
    session->update(engine->clock());
    MatchView::centre(*session->match(), camera);
    switch (session->state()) {
        case Session::State::kFinished:
            if (handResult) handResult(session->result());
            engine->jumpScreen(kGameOverScreen);
            break;
        case Session::State::kLeft:
        case Session::State::kBroken: engine->jumpScreen(kTitleScreen); break;
        default: break;
    }
}

void GameScreen::render(Engine* engine, double) {
    const Match* match = session->match();
    if (!match) return;
    view.draw(*match, camera, engine && engine->displayWindow.viewport.isFiltered());
    if (session->state() == Session::State::kWaiting) view.hud.drawWaiting(Engine::kWidth);
}

}  // namespace Game
