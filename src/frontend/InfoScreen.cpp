/*
 * Shows the still instructions picture between two fades and leads on to a game or back to the
 * title. start() begins the fade in, and handleEvents() acts on commands only while transition is
 * null, which update() makes it once that fade has finished. Proceeding points transition at the
 * fade out and sets leaving, after which update() waits for the end and jumps to the game.
 * render() notes the veil it drew, so that pictureChanged() can ask for a new frame only when
 * something would look different.
 */
#include "frontend/InfoScreen.h"

#include <allegro5/allegro_primitives.h>

#include <string>

#include "engine/Assets.h"
#include "engine/Engine.h"
#include "engine/ScreenId.h"
#include "engine/Sound.h"
#include "input/Command.h"
#include "input/Controls.h"
#include "input/KeyLayout.h"
#include "input/KeyName.h"

namespace Game {

namespace {
const char* const kInstructionsPath = "resources/graphics/instructions.png";
constexpr int kFontSize = 16;
// In the top right corner, beside the heading.
constexpr float kLineupX = 1260;
constexpr float kLineupY = 22;

// Where the picture's key caps stand: a column an action, a row a player, the
// keyboard build's two rows above the cabinet's.
constexpr int kFirstCapX = 404;
// Columns are measured between cap centres and rows between cap tops, so action 2 is centred at
// 404 + 2 * 128 = 660.
constexpr int kCapPitch = 128;
constexpr int kFirstRowY = 434;
constexpr int kRowPitch = 52;
constexpr int kCabinetRows = 2;
constexpr int kCapWidth = 52;
constexpr int kWideCapWidth = 120;
constexpr int kCapHeight = 48;
constexpr int kBigSize = 32;
constexpr int kSmallSize = 16;
// The caps' colours in the picture: outline, grey, pale grey and light grey.
ALLEGRO_COLOR outline() { return al_map_rgb(20, 16, 28); }
ALLEGRO_COLOR grey() { return al_map_rgb(134, 132, 148); }
ALLEGRO_COLOR pale() { return al_map_rgb(216, 214, 226); }
ALLEGRO_COLOR light() { return al_map_rgb(178, 176, 190); }

void fill(float x0, float y0, float x1, float y1, ALLEGRO_COLOR colour) {
    al_draw_filled_rectangle(x0, y0, x1, y1, colour);
}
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
    // The controls have read the event by now, so they still see what happens during a fade; only
    // the resulting commands are dropped.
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
        // transition cannot be null here, because handleEvents() sets it together with leaving.
        // The jump comes on the update after the one that ends the fade.
        if (transition->isFinished()) engine->jumpScreen(kGameScreen);
        else transition->update(dt);
    } else if (transition) {
        transition->update(dt);
        if (transition->isFinished()) transition = nullptr;
    }
}

bool InfoScreen::pictureChanged(bool, double remainder) const {
    // A picture or a needed font that is not loaded yet also counts as a change, so render() is
    // called and tries the load again.
    return !instructionsImage || (!lineup.empty() && !font) || Transition::veilOf(transition, remainder) != shownVeil;
}

void InfoScreen::render(Engine*, double remainder) {
    shownVeil = Transition::veilOf(transition, remainder);
    Assets::load(instructionsImage, kInstructionsPath);
    al_clear_to_color(al_map_rgb(0, 0, 0));
    if (instructionsImage) al_draw_bitmap(instructionsImage, 0, 0, 0);
    if (!lineup.empty() && Assets::load(font, Assets::kFontPath, kFontSize))
        al_draw_text(font, al_map_rgb(255, 255, 0), kLineupX, kLineupY, ALLEGRO_ALIGN_RIGHT, lineup.c_str());
    if (keys && buildKeys && *keys != *buildKeys) {
        Assets::load(bigFont, Assets::kFontPath, kBigSize);
        Assets::load(smallFont, Assets::kFontPath, kSmallSize);
    }
    drawChangedKeys();
    if (transition) transition->render(remainder);
}

void InfoScreen::drawChangedKeys() const {
    // Without the picture there are no caps to cover, so nothing is drawn over the black.
    if (!keys || !buildKeys || *keys == *buildKeys || !instructionsImage) return;
    // In a cabinet build player 1's caps are in row 2 + 1 = 3, at y = 434 + 3 * 52 = 590;
    // otherwise in row 1, at y = 486.
    const int firstRow = *buildKeys == KeyLayout::cabinet() ? kCabinetRows : 0;
    for (int player = 0; player < KeyLayout::kPlayers; ++player)
        for (int a = 0; a < KeyLayout::kActions; ++a) {
            const KeyLayout::Action action = static_cast<KeyLayout::Action>(a);
            const int key = keys->key(player, action);
            if (key == buildKeys->key(player, action)) continue;
            const std::string name = KeyName::of(key);
            const bool wide = name.size() > 1;
            const float cx = kFirstCapX + kCapPitch * a;
            const float y = kFirstRowY + kRowPitch * (firstRow + player);
            // Around a centre of 404 a narrow cap spans 378 to 430 and a wide one 344 to 464. With
            // centres 128 apart, two wide neighbours keep 8 pixels between them.
            const float x0 = cx - (wide ? kWideCapWidth : kCapWidth) / 2, x1 = cx + (wide ? kWideCapWidth : kCapWidth) / 2;
            // Drawn as the picture draws its caps, over the build's own.
            fill(x0, y, x1, y + kCapHeight, outline());
            fill(x0 + 2, y + 2, x1 - 2, y + kCapHeight - 2, grey());
            // Each rectangle covers part of the one before, so the order matters. This one ends 8
            // pixels above the grey, which leaves a darker strip along the cap's lower edge.
            fill(x0 + 4, y + 2, x1 - 4, y + kCapHeight - 10, pale());
            fill(x0 + 6, y + 4, x1 - 6, y + kCapHeight - 12, light());
            ALLEGRO_FONT* font = wide ? smallFont : bigFont;
            // The local font hides the member of that name; if it did not load, the cap stays
            // blank.
            if (font)
                al_draw_text(font, outline(), cx, y + (wide ? 14 : 5), ALLEGRO_ALIGN_CENTRE, name.c_str());
        }
}

}  // namespace Game
