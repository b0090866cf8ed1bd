#include "frontend/InfoScreen.h"


#include "engine/Assets.h"
#include "engine/Engine.h"
#include "engine/ScreenId.h"
#include "engine/Sound.h"
#include "input/Command.h"
#include "input/Controls.h"

namespace Game {

namespace {
const char* const kInstructionsPath = "resources/graphics/instructions.png";
constexpr int kFontSize = 16;
// In the top right corner, beside the heading.
constexpr float kLineupX = 1260;
constexpr float kLineupY = 22;
}  // namespace

InfoScreen::~InfoScreen() {
    if (instructionsImage) al_destroy_bitmap(instructionsImage);
}

void InfoScreen::start(Engine* engine) {
    Sound::playLooping(engine->theme);
    leaving = false;
    transition = fades.restart();
}

void InfoScreen::stop(Engine*) {}

void InfoScreen::handleEvents(Engine* engine, ALLEGRO_EVENT* event) {
    const Controls::Commands& commands = engine->controls.read(*event);
    if (transition) return;
    for (const Command& command : commands) {
        if (command.kind == Command::kBack) {
            engine->jumpScreen(kTitleScreen);
            return;
        }
        if (command.kind == Command::kProceed) {
            // The theme fades with the instructions; the game starts its own music.
            Sound::fadeOutMusic(ScreenFades::kSeconds);
            leaving = true;
            transition = &fades.out;
            return;
        }
    }
}

void InfoScreen::update(Engine* engine, double dt) {
    if (leaving) {
        if (transition->isFinished()) engine->jumpScreen(kGameScreen);
        else transition->update(dt);
    } else if (transition) {
        transition->update(dt);
        if (transition->isFinished()) transition = nullptr;
    }
}

bool InfoScreen::pictureChanged(bool, double remainder) const {
    return !instructionsImage || (!lineup.empty() && !font) || Transition::veilOf(transition, remainder) != shownVeil;
}

void InfoScreen::render(Engine*, double remainder) {
    shownVeil = Transition::veilOf(transition, remainder);
    Assets::load(instructionsImage, kInstructionsPath);
    al_clear_to_color(al_map_rgb(0, 0, 0));
    if (instructionsImage) al_draw_bitmap(instructionsImage, 0, 0, 0);
    if (!lineup.empty() && Assets::load(font, Assets::kFontPath, kFontSize))
        al_draw_text(font, al_map_rgb(255, 255, 0), kLineupX, kLineupY, ALLEGRO_ALIGN_RIGHT, lineup.c_str());
    if (transition) transition->render(remainder);
}

}  // namespace Game
