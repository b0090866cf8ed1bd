#include "frontend/TitleScreen.h"

#include "engine/Assets.h"
#include "engine/Engine.h"
#include "engine/ScreenId.h"
#include "engine/Sound.h"

namespace Game {

ALLEGRO_SAMPLE* TitleScreen::titleStopSnd = nullptr;
ALLEGRO_SAMPLE* TitleScreen::startSnd = nullptr;

namespace {
const char* const kTitlePath = "resources/graphics/title.png";
const char* const kCreditsPath = "resources/graphics/credits.png";
const char* const kTitleStopPath = "resources/sound/title_stop.wav";
const char* const kStartPath = "resources/sound/swap.wav";
constexpr int kFontSize = 24;
constexpr float kCreditsY = 674;
constexpr float kCentreX = 640;
constexpr float kReadyY = 660;
constexpr float kPromptY = 644;
constexpr float kPromptLine2Y = 676;
}  // namespace

TitleScreen::~TitleScreen() {
    if (titleImage) al_destroy_bitmap(titleImage);
    if (creditsImage) al_destroy_bitmap(creditsImage);
    if (font) al_destroy_font(font);
}

void TitleScreen::start(Engine*) {
    starting = false;
    fadeIn.reset(new Fadein(al_map_rgb(0, 0, 0), kFadeSeconds));
    fadeOut.reset(new Fadeout(al_map_rgb(0, 0, 0), kFadeSeconds));
    transition = fadeIn.get();
    player1Held = player2Held = false;
    titleLanded = false;
    titleY = kTitleStartY;
    blinkInterval = blinkTimer = kBlinkSeconds;
    textVisible = false;
}

void TitleScreen::stop(Engine*) {}

void TitleScreen::handleEvents(Engine* engine, ALLEGRO_EVENT* event) {
    if (transition) return;
    const bool down = event->type == ALLEGRO_EVENT_KEY_DOWN;
    if (!down && event->type != ALLEGRO_EVENT_KEY_UP) return;
    switch (event->keyboard.keycode) {
    case ALLEGRO_KEY_1:
        player1Held = down;
        break;
    case ALLEGRO_KEY_2:
        player2Held = down;
        break;
    case ALLEGRO_KEY_ESCAPE:
        if (!down) engine->quit = true;
        break;
    default:
        break;
    }
}

void TitleScreen::releaseHeld(Engine*) { player1Held = player2Held = false; }

void TitleScreen::blink(double dt) {
    blinkTimer -= dt;
    if (blinkTimer < 0) {
        textVisible = !textVisible;
        blinkTimer += blinkInterval;
    }
}

void TitleScreen::slideTitle(double dt) {
    if (titleY < kTitleRestY) {
        titleY += dt * kTitleSpeed;
        return;
    }
    if (!titleLanded) {
        Sound::play(titleStopSnd, kTitleStopPath);
        titleLanded = true;
    }
    titleY = kTitleRestY;
}

void TitleScreen::update(Engine* engine, double dt) {
    blink(dt);
    slideTitle(dt);
    if (player1Held && player2Held) {
        if (!starting) {
            Sound::play(startSnd, kStartPath);
            blinkInterval = blinkTimer = kStartBlinkSeconds;
            textVisible = true;
            starting = true;
            transition = fadeOut.get();
        }
    } else if (!starting) {
        if (transition) {
            transition->update(dt);
            if (transition->isFinished()) transition = nullptr;
        }
        return;
    }
    leave(engine, dt);
}

void TitleScreen::leave(Engine* engine, double dt) {
    if (!transition) return;
    if (transition->isFinished()) engine->jumpScreen(kInfoScreen);
    else transition->update(dt);
}

void TitleScreen::render(Engine*, double remainder) {
    Assets::load(titleImage, kTitlePath);
    Assets::load(creditsImage, kCreditsPath);
    Assets::load(font, Assets::kFontPath, kFontSize);
    al_clear_to_color(al_map_rgb(0, 0, 0));
    if (titleImage) al_draw_bitmap(titleImage, 0, titleY, 0);
    if (creditsImage) al_draw_bitmap(creditsImage, 0, kCreditsY, 0);
    if (textVisible && font) {
        if (starting) {
            al_draw_text(font, al_map_rgb(255, 255, 0), kCentreX, kReadyY, ALLEGRO_ALIGN_CENTRE, "Get ready to loot!");
        } else {
            const ALLEGRO_COLOR white = al_map_rgb(255, 255, 255);
            al_draw_text(font, white, kCentreX, kPromptY, ALLEGRO_ALIGN_CENTRE, "Player 1 and Player 2");
            al_draw_text(font, white, kCentreX, kPromptLine2Y, ALLEGRO_ALIGN_CENTRE,
                         "press start together to begin");
        }
    }
    if (transition) transition->render(remainder);
}

}  // namespace Game
