#pragma once

#include <allegro5/allegro.h>
#include <allegro5/allegro_font.h>

#include <string>

#include "engine/Screen.h"
#include "frontend/ScreenFades.h"

class KeyLayout;

namespace Game {

// The instructions: shown until any key is released, then a game starts.
// Escape released goes back to the title at once. The picture shows both builds'
// keys; a key the player set otherwise is shown on its cap in the build's rows.
class InfoScreen : public Screen {
public:
    // The keys as set now and the build's own (null: the picture as it is), owned by main.
    const KeyLayout* keys = nullptr;
    const KeyLayout* buildKeys = nullptr;
    ALLEGRO_FONT* bigFont = nullptr;
    ALLEGRO_FONT* smallFont = nullptr;

    // Loaded by the first draw and kept as long as the screen (the whole program).
    ALLEGRO_BITMAP* instructionsImage = nullptr;
    ALLEGRO_FONT* font = nullptr;
    // Which hero the computer steers, a line under the instructions ("" when two play).
    std::string lineup;
    // A key was released: fading out towards a game.
    bool leaving = false;
    ScreenFades fades;
    // One of the fades while it runs; input is ignored meanwhile.
    Transition* transition = nullptr;

    InfoScreen() = default;
    InfoScreen(const InfoScreen&) = delete;
    InfoScreen& operator=(const InfoScreen&) = delete;
    ~InfoScreen() override;

    void start(Engine* engine) override;
    void stop(Engine* engine) override;
    void handleEvents(Engine* engine, ALLEGRO_EVENT* event) override;
    void update(Engine* engine, double dt) override;
    void render(Engine* engine, double remainder) override;
    bool pictureChanged(bool touched, double remainder) const override;

private:
    // Each key set otherwise than the build's, on a cap of its own over the picture's.
    void drawChangedKeys() const;

    // The veil of the frame drawn last: the picture under it never changes.
    int shownVeil = Transition::kNoVeil;
};

}  // namespace Game
