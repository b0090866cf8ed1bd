#include "frontend/GameOverScreen.h"

#include <allegro5/allegro_primitives.h>

#include "engine/Engine.h"
#include "engine/ScreenId.h"

namespace Game {

void GameOverScreen::start(Engine*) {}

void GameOverScreen::stop(Engine*) {}

void GameOverScreen::handleEvents(Engine* engine, ALLEGRO_EVENT* event) {
    if (event->type != ALLEGRO_EVENT_KEY_UP) return;
    if (event->keyboard.keycode == ALLEGRO_KEY_ESCAPE) {
        if (engine->currentScreen == kTitleScreen) engine->quit = true;
        else engine->jumpScreen(kTitleScreen);
        return;
    }
    engine->jumpScreen((engine->currentScreen + 1) % 4);
}

void GameOverScreen::update(Engine*, double) {}

void GameOverScreen::render(Engine*, double) {
    al_clear_to_color(al_map_rgb(120, 120, 40));
    al_draw_filled_rectangle(540, 260, 740, 460, al_map_rgb(255, 255, 255));
}

}  // namespace Game
