#include "play/GameScreen.h"

#include "engine/Engine.h"
#include "engine/ScreenId.h"
#include "engine/Sound.h"
#include "heroes/Player.h"
#include "input/Command.h"
#include "input/Controls.h"
#include "play/NetworkGame.h"
#include "replay/ReplayPlayback.h"
#include "replay/ReplayRecorder.h"

namespace Game {

ALLEGRO_SAMPLE* GameScreen::timeUp = nullptr;

namespace {
const char* const kTimeUpSoundPath = "resources/sound/timeup.wav";
}  // namespace

void GameScreen::start(Engine* engine) {
    // The seed is the whole of a game's chance: a recorded game passes its own.
    const unsigned seed = playback ? playback->replay().seed : network ? network->seed() : newSeed();
    match.reset();
    match = std::make_unique<Match>(seed);
    live.clear();
    if (network) {
        network->freshStep = [this] { freshStep(); };
        network->begin(*match, engine->clock());
    }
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
        if (command.kind == Command::kHero) give(command.player, command.hero);
    }
}

void GameScreen::give(int hero, InputEvent event) {
    // Over the network every key and pad here is the local player's.
    if (network) network->addLocal(event);
    else live.add(hero, event);
}

void GameScreen::releaseHeld(Engine* engine) {
    const Controls::Commands& releases = engine->controls.releaseAll();
    // A replay's heroes hold what the recording says, not what this keyboard holds.
    if (playback || !match) return;
    // Into the stream, so a recording keeps the releases too.
    for (const Command& command : releases)
        if (command.kind == Command::kHero) give(command.player, command.hero);
}

void GameScreen::programEnds(Engine*) {
    if (network) {
        // The partner hears at once rather than after the line's timeout.
        if (match && !network->finished()) {
            network->leave();
            if (recorder) network->keep(*recorder);
        }
        return;
    }
    // A game cut short by closing the program is still the last game played.
    if (match && !match->ended && recorder && !playback) {
        live.take(given);
        recorder->inputs(match->steps, given);
        recorder->finish(match->result(Replay::kLeft));
    }
}

void GameScreen::leaveToTitle(Engine* engine) {
    if (network) {
        network->leave();
        if (recorder) network->keep(*recorder);
        engine->jumpScreen(kTitleScreen);
        return;
    }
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
    handOn();
    const Replay::End end = match->result(match->ending());
    if (playback) playback->check(end);
    else if (recorder) recorder->finish(end);
}

void GameScreen::handOn() {
    if (!handResult) return;
    GameResult result;
    result.points = match->players[0]->gold + match->players[1]->gold;
    result.classes[0] = Match::classCode(match->players[0]);
    result.classes[1] = Match::classCode(match->players[1]);
    result.replayed = playback != nullptr;
    handResult(result);
}

void GameScreen::freshStep() {
    // The end stops the music where it happens; the result waits until it is sure.
    if (match->endedThisStep()) Sound::stopAll();
    playSounds();
}

void GameScreen::updateNetwork(Engine* engine) {
    // The game keeps the machine's own time, as the partner does, whatever the loop skipped.
    network->advance(engine->clock());
    MatchView::centre(*match, camera);
    if (network->finished()) {
        handOn();
        if (recorder) network->keep(*recorder);
        engine->jumpScreen(kGameOverScreen);
    } else if (network->broken()) {
        if (recorder) network->keep(*recorder);
        engine->jumpScreen(kTitleScreen);
    }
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
    if (network) {
        updateNetwork(engine);
        return;
    }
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

void GameScreen::render(Engine* engine, double) {
    if (!match) return;
    view.draw(*match, camera, engine && engine->displayWindow.viewport.isFiltered());
    if (network && network->waiting()) view.hud.drawWaiting(Engine::kWidth);
}

}  // namespace Game
