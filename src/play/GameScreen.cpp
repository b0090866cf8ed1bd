#include "play/GameScreen.h"

#include <algorithm>
#include <iterator>

#include "engine/Engine.h"
#include "engine/ScreenId.h"
#include "engine/Sound.h"
#include "input/Command.h"
#include "input/Controls.h"
#include "match/Match.h"
#include "session/Session.h"
#include "system/Settings.h"

namespace Game {

ALLEGRO_SAMPLE* GameScreen::timeUp = nullptr;

namespace {
const char* const kTimeUpSoundPath = "resources/sound/timeup.wav";
constexpr double kShortestEndFade = 1.0;
const char* const kPausedHere[] = {"Pause, Backspace or a pad's Start: go on", "Escape: leave the game"};
const char* const kPausedThere[] = {"your partner goes on when ready", "Escape: leave the game"};
}  // namespace

void GameScreen::start(Engine* engine) {
    session->freshStep = playSounds;
    session->begin(engine->clock());
    timeUpShown = -1.0;
    // The first frame is drawn before the first update: it must show the heroes already.
    MatchView::centre(*session->match(), camera);
    Sound::playLooping(engine->music);
    view.loadPictures();
}

void GameScreen::stop(Engine*) {
    // Left before its end, the game falls silent at once (unpaused first, so the sting
    // plays); the music of one that ended fades on.
    const Match* match = session->match();
    if (match && match->ended) Sound::setPaused(false);
    else Sound::stopAll();
    // Ended by the clock but left before "TIME UP" stood: its sting rings on over the next screen.
    if (match && match->ended && match->ending() == Replay::kClock && timeUpShown < 0)
        Sound::play(timeUp, kTimeUpSoundPath);
}

void GameScreen::handleEvents(Engine* engine, ALLEGRO_EVENT* event) {
    const Controls::Commands& commands = engine->controls.read(*event, &keys);
    const Match* match = session->match();
    if (!match || match->ended) return;
    // The keys held are let go by the engine already; only the pause is ours.
    if (event->type == ALLEGRO_EVENT_DISPLAY_SWITCH_OUT && settings && settings->pauseOnFocusLoss &&
        session->paused() == Session::Pause::kNone)
        session->pause(true);
    for (const Command& command : commands) {
        if (command.kind == Command::kBack) {
            session->leave();
            engine->jumpScreen(kTitleScreen);
            return;
        }
        if (command.kind == Command::kPause) session->pause(session->paused() != Session::Pause::kHere);
        if (command.kind == Command::kHero) session->press(command.player, command.hero);
    }
    followPause();
}

void GameScreen::followPause() const { Sound::setPaused(session->paused() != Session::Pause::kNone); }

void GameScreen::releaseHeld(Engine* engine) {
    const Controls::Commands& releases = engine->controls.releaseAll();
    if (!session->match()) return;
    // Into the stream, so a recording keeps the releases too.
    for (const Command& command : releases)
        if (command.kind == Command::kHero) session->press(command.player, command.hero);
}

void GameScreen::programEnds(Engine*) { session->leave(); }

void GameScreen::playSounds(const Match& match) {
    if (match.endedThisStep()) {
        Sound::stopEffects();
        // Over the pause after a fall; after the clock's end "TIME UP" stands only a
        // moment, so its music fades under the bell and the result's fade-in.
        Sound::fadeOutMusic(std::max(match.endTimer, kShortestEndFade));
    }
    for (const SoundCue& cue : match.sounds()) {
        if (match.endedThisStep() && cue.sample != &Match::deathSound) continue;
        Sound::play(*cue.sample, cue.path);
    }
}

void GameScreen::update(Engine* engine, double dt) {
    if (!session->match()) return;
    // The game is over and stays as it ended: only "TIME UP" stands its moment.
    if (timeUpShown >= 0) {
        timeUpShown += dt;
        if (timeUpShown >= kTimeUpSeconds) handOver(engine);
        return;
    }
    session->update(engine->clock());
    followPause();
    MatchView::centre(*session->match(), camera);
    switch (session->state()) {
        case Session::State::kFinished:
            // The clock's end stands a moment as "TIME UP" over the last picture, with its sting.
            if (session->match()->ending() == Replay::kClock) {
                timeUpShown = 0;
                Sound::play(timeUp, kTimeUpSoundPath);
                break;
            }
            handOver(engine);
            break;
        case Session::State::kLeft:
        case Session::State::kBroken: engine->jumpScreen(kTitleScreen); break;
        default: break;
    }
}

void GameScreen::handOver(Engine* engine) {
    if (handResult) handResult(session->result());
    engine->jumpScreen(kGameOverScreen);
}

void GameScreen::render(Engine* engine, double) {
    const Match* match = session->match();
    if (!match) return;
    for (int hero = 0; hero < 2; ++hero) view.hud.byComputer[hero] = session->steeredByComputer(hero);
    view.draw(*match, camera, engine && engine->displayWindow.viewport.isFiltered());
    if (session->state() == Session::State::kWaiting) view.hud.drawWaiting(Engine::kWidth, session->waitingLine());
    const std::string mark = session->mark();
    if (!mark.empty()) view.hud.drawMark(mark, Engine::kWidth, Engine::kHeight);
    switch (session->paused()) {
    case Session::Pause::kHere: view.hud.drawPaused("PAUSED", kPausedHere, static_cast<int>(std::size(kPausedHere)), Engine::kWidth, Engine::kHeight); break;
    case Session::Pause::kPartner:
        view.hud.drawPaused("PAUSED by your partner", kPausedThere, static_cast<int>(std::size(kPausedThere)), Engine::kWidth, Engine::kHeight);
        break;
    case Session::Pause::kNone:
        if (!session->pauseRefused().empty()) view.hud.drawNote(session->pauseRefused().c_str(), Engine::kWidth);
        break;
    }
}

}  // namespace Game
