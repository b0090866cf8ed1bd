#include "frontend/TitleScreen.h"

#include <allegro5/allegro_primitives.h>

#include "engine/Engine.h"
#include "engine/ScreenId.h"

namespace Game {

void TitleScreen::start(Engine*) {}

void TitleScreen::stop(Engine*) {}

void TitleScreen::handleEvents(Engine* engine, ALLEGRO_EVENT* event) {
    if (event->type != ALLEGRO_EVENT_KEY_UP) return;
    if (event->keyboard.keycode == ALLEGRO_KEY_ESCAPE) {
        if (engine->currentScreen == kTitleScreen) engine->quit = true;
        else engine->jumpScreen(kTitleScreen);
        return;
    }
    engine->jumpScreen((engine->currentScreen + 1) % 4);
}

void TitleScreen::update(Engine*, double) {}

void TitleScreen::render(Engine*, double) {
    al_clear_to_color(al_map_rgb(40, 40, 120));
    al_draw_filled_rectangle(540, 260, 740, 460, al_map_rgb(255, 255, 255));
}

}  // namespace Game
