#pragma once

#include <allegro5/allegro.h>
#include <allegro5/allegro_font.h>

#include <string>
#include <vector>

#include "engine/Screen.h"
#include "input/KeyLayout.h"
#include "system/Settings.h"

namespace Game {

// The options, reached from the title: the volumes, fullscreen, the window's scale,
// the pads' dead zone, the network input delay, pausing on focus loss and each
// player's seven keys. Every change takes effect at once where it can and is saved
// in the settings file. Driven by either player's keys, the arrows and Enter, or a
// pad; Escape (or a pad's Back) always goes back to the title.
class OptionsScreen : public Screen {
public:
    static constexpr int kKeyRows = KeyLayout::kPlayers * KeyLayout::kActions;
    enum Row {
        kMusic,
        kEffects,
        kFullscreen,
        kScale,
        kDeadZone,
        kInputDelay,
        kFocusPause,
        kFirstKey,
        kDefaults = kFirstKey + kKeyRows,
        kBack,
        kRows,
    };

    // `settings`: the program's, changed here and read by the other screens; saved at
    // `path` ("": nowhere) over the build's keys `buildKeys`. Both outlive the screen.
    OptionsScreen(Settings& settings, const KeyLayout& buildKeys, std::string path);

    ALLEGRO_FONT* titleFont = nullptr;
    ALLEGRO_FONT* font = nullptr;
    int selected = kMusic;
    // Waiting for the key of the selected key row.
    bool capturing = false;
    // What the last change said: a refusal, or a save that failed ("" none).
    std::string note;

    void start(Engine* engine) override;
    void stop(Engine*) override {}
    void handleEvents(Engine* engine, ALLEGRO_EVENT* event) override;
    void update(Engine*, double) override {}
    void render(Engine* engine, double remainder) override;
    bool pictureChanged(bool touched, double) const override { return touched || !font; }

private:
    enum Move { kNone, kUp, kDown, kLess, kMore, kChoose };
    // What a key means here: either player's keys, the arrows and Enter.
    Move moveOfKey(int keycode) const;
    void act(Engine* engine, Move move);
    void change(Engine* engine, int by);
    void choose(Engine* engine);
    void take(int keycode);
    void save(const std::vector<Settings::Change>& changes);
    std::string label(int row) const;
    std::string value(const Engine* engine, int row) const;

    Settings& settings;
    const KeyLayout& buildKeys;
    const std::string path;
    // A pad's Back held on the title to come here is let go here: only a press made on
    // this screen makes its release leave.
    bool pressedHere = false;
};

}  // namespace Game
