#include "play/GameScreen.h"

#include "engine/Engine.h"
#include "engine/ScreenId.h"
#include "engine/Sound.h"
#include "heroes/Player.h"
#include "input/Command.h"
#include "input/Controls.h"
#include "replay/ReplayPlayback.h"
#include "replay/ReplayRecorder.h"

namespace Game {

ALLEGRO_SAMPLE* GameScreen::timeUp = nullptr;

namespace {
const char* const kTimeUpSoundPath = "resources/sound/timeup.wav";
}  // namespace

void GameScreen::start(Engine* engine) {
    // The seed is the whole of a game's chance: a recorded game passes its own.
    const unsigned seed = playback ? playback->replay().seed : newSeed();
    match.reset();
    match = std::make_unique<Match>(seed);
    live.clear();
    // The first frame is drawn before the first update: it must show the heroes already.
    MatchView::centre(*match, camera);
    if (playback) playback->rewind();
    else if (recorder)
        recorder->begin(seed, Match::classCode(match->players[0]), Match::classCode(match->players[1]));
    Sound::playLooping(engine->music);
    view.loadPictures();
}

void GameScreen::stop(Engine*) {
    Sound::stopAll();
    // Ended with both heroes standing: the clock ran out. Its sting rings on over the next screen.
    if (match && match->ended && match->ending() == Replay::kClock) Sound::play(timeUp, kTimeUpSoundPath);
    playback = nullptr;
}

void GameScreen::handleEvents(Engine* engine, ALLEGRO_EVENT* event) {
    const Controls::Commands& commands = engine->controls.read(*event, &keys);
    if (!match || match->ended) return;
    for (const Command& command : commands) {
        // A replayed game plays itself; Escape or Back still leaves it.
        if (playback) {
            if (command.kind == Command::kBack) {
                engine->jumpScreen(kTitleScreen);
                return;
            }
            continue;
        }
        if (command.kind == Command::kBack) {
            leaveToTitle(engine);
            return;
        }
        if (command.kind == Command::kHero) live.add(command.player, command.hero);
    }
}

void GameScreen::releaseHeld(Engine* engine) {
    const Controls::Commands& releases = engine->controls.releaseAll();
    // A replay's heroes hold what the recording says, not what this keyboard holds.
    if (playback || !match) return;
    // Into the stream, so a recording keeps the releases too.
    for (const Command& command : releases)
        if (command.kind == Command::kHero) live.add(command.player, command.hero);
}

void GameScreen::programEnds(Engine*) {
    // A game cut short by closing the program is still the last game played.
    if (match && !match->ended && recorder && !playback) {
        live.take(given);
        recorder->inputs(match->steps, given);
        recorder->finish(match->result(Replay::kLeft));
    }
}

void GameScreen::leaveToTitle(Engine* engine) {
    const Replay::End end = match->result(Replay::kLeft);
    if (playback) {
        playback->check(end);
    } else if (recorder) {
        // What was pressed since the last step is kept with the step it waited for.
        live.take(given);
        recorder->inputs(match->steps, given);
        recorder->finish(end);
    }
    engine->jumpScreen(kTitleScreen);
}

void GameScreen::endGame() {
    Sound::stopAll();
    if (handResult) {
        GameResult result;
        result.points = match->players[0]->gold + match->players[1]->gold;
        result.classes[0] = Match::classCode(match->players[0]);
        result.classes[1] = Match::classCode(match->players[1]);
        result.replayed = playback != nullptr;
        handResult(result);
    }
    const Replay::End end = match->result(match->ending());
    if (playback) playback->check(end);
    else if (recorder) recorder->finish(end);
}

void GameScreen::playSounds() {
    for (const SoundCue& cue : match->sounds()) {
        // The end silences what its own step started; only its own sound plays.
        if (match->endedThisStep() && cue.sample != &Match::deathSound) continue;
        Sound::play(*cue.sample, cue.path);
    }
}

void GameScreen::update(Engine* engine, double) {
    if (!match) return;
    given.clear();
    if (!match->ended) {
        if (playback) {
            if (!playback->inputsFor(match->steps, given)) {
                leaveToTitle(engine);
                return;
            }
        } else {
            live.take(given);
            if (recorder) recorder->inputs(match->steps, given);
        }
    }
    match->step(given);
    if (match->endedThisStep()) endGame();
    playSounds();
    MatchView::centre(*match, camera);
    if (match->finished()) engine->jumpScreen(kGameOverScreen);
}

void GameScreen::render(Engine*, double) {
    if (match) view.draw(*match, camera);
}

}  // namespace Game
