#pragma once

#include "engine/Screen.h"
#include "play/KeyLayout.h"

namespace Game {

// Stand-in until the real screen lands: a plain coloured frame; keys move on.
class GameScreen : public Screen {
public:
    explicit GameScreen(const KeyLayout& keys) : keys(keys) {}
    void start(Engine* engine) override;
    void stop(Engine* engine) override;
    void handleEvents(Engine* engine, ALLEGRO_EVENT* event) override;
    void update(Engine* engine, double dt) override;
    void render(Engine* engine, double remainder) override;

private:
    const KeyLayout& keys;
};

}  // namespace Game
