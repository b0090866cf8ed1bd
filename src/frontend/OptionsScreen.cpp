/*
 * A list of settings that take effect as they are changed and are written to the settings file one
 * change at a time. handleEvents() turns keys and pad commands into moves, and act() either shifts
 * the selection or hands over to change() for a step left or right and choose() for a press.
 * Choosing a key row sets capturing, and from then on key presses go to take() until one is
 * accepted. The note near the bottom of the screen is shared by refused keys and failed saves, so
 * each action clears it before it starts.
 */
#include "frontend/OptionsScreen.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <utility>

#include "display/GameSize.h"
#include "engine/Assets.h"
#include "engine/Engine.h"
#include "engine/ScreenId.h"
#include "engine/Sound.h"
#include "input/Command.h"
#include "input/Controls.h"
#include "input/KeyName.h"

namespace Game {

namespace {

constexpr int kTitleSize = 40;
constexpr int kTextSize = 16;
constexpr float kTitleY = 24;
constexpr float kFirstRowY = 84;
// Room for 23 rows above the note: row 22 starts at 84 + 22 * 24 = 612, while another would start
// at 636 and run into the note at 648.
constexpr float kRowHeight = 24;
constexpr float kLabelX = 280;
constexpr float kValueX = 640;
constexpr float kNoteY = 648;
constexpr float kHintY = 680;
constexpr float kCentreX = kGameWidth / 2;

constexpr int kVolumeStep = 10;
constexpr int kDeadZoneStep = 5;
constexpr int kMaxDeadZone = 95;
constexpr double kPercent = 100.0;
// The window scales offered, in % of the game's picture.
constexpr int kScales[] = {50, 75, 100, 125, 150, 200, 250, 300};

const char* const kHint = "Up/Down: choose  Left/Right: change  Enter/attack: set  Esc: back";

ALLEGRO_COLOR white() { return al_map_rgb(255, 255, 255); }
ALLEGRO_COLOR yellow() { return al_map_rgb(255, 255, 0); }
ALLEGRO_COLOR red() { return al_map_rgb(255, 96, 96); }
ALLEGRO_COLOR grey() { return al_map_rgb(160, 160, 176); }

std::string yesNo(bool on) { return on ? "yes" : "no"; }

// Rounds because a fraction times 100 can fall just short: 0.29 gives 28.999..., which a plain
// cast would cut to 28, and each step would then start from the wrong number.
int deadZonePercent(double zone) { return static_cast<int>(std::lround(zone * kPercent)); }

// The next of the offered scales up or down from `now`.
int stepScale(int now, int by) {
    const int count = static_cast<int>(sizeof kScales / sizeof kScales[0]);
    // Finds the first offered scale that is not below now, or the last one. From 100 a step up
    // gives 125; from 300 it stays at 300, as the index is clamped.
    int at = 0;
    while (at + 1 < count && kScales[at] < now) ++at;
    return kScales[std::clamp(at + by, 0, count - 1)];
}

// Relies on the key rows lying together from kFirstKey up to kDefaults, player by player, with the
// actions in KeyLayout's order.
bool isKeyRow(int row) { return row >= OptionsScreen::kFirstKey && row < OptionsScreen::kDefaults; }
// Valid for key rows only. Row kFirstKey + kActions + 2 is player 1, action 2.
int playerOf(int row) { return (row - OptionsScreen::kFirstKey) / KeyLayout::kActions; }
KeyLayout::Action actionOf(int row) {
    return static_cast<KeyLayout::Action>((row - OptionsScreen::kFirstKey) % KeyLayout::kActions);
}

}  // namespace

OptionsScreen::OptionsScreen(Settings& settings, const KeyLayout& buildKeys, std::string path)
    : settings(settings), buildKeys(buildKeys), path(std::move(path)) {}

void OptionsScreen::start(Engine*) {
    selected = kMusic;
    capturing = false;
    note.clear();
    // Until something is pressed on this screen a back command is ignored, so letting go of a key
    // that was already down on arrival does not leave at once.
    pressedHere = false;
}

OptionsScreen::Move OptionsScreen::moveOfKey(int keycode) const {
    const struct {
        int fixed;
        KeyLayout::Action action;
        Move move;
    } moves[] = {
        {ALLEGRO_KEY_UP, KeyLayout::kUp, kUp},         {ALLEGRO_KEY_DOWN, KeyLayout::kDown, kDown},
        {ALLEGRO_KEY_LEFT, KeyLayout::kLeft, kLess},   {ALLEGRO_KEY_RIGHT, KeyLayout::kRight, kMore},
        {ALLEGRO_KEY_ENTER, KeyLayout::kAttack, kChoose},
    };
    // The first match wins, so a key that fits two entries makes the earlier move. The fixed keys
    // work whatever the players have set, which keeps the list usable with any layout.
    for (const auto& m : moves) {
        if (keycode == m.fixed) return m.move;
        for (int player = 0; player < KeyLayout::kPlayers; ++player)
            if (settings.keys.key(player, m.action) == keycode) return m.move;
    }
    // Comes last, so a player's own use of this key for one of the actions above goes first.
    return keycode == ALLEGRO_KEY_PAD_ENTER ? kChoose : kNone;
}

void OptionsScreen::handleEvents(Engine* engine, ALLEGRO_EVENT* event) {
    // Read with the keys being edited here, so a newly set key counts from the next event.
    const Controls::Commands& commands = engine->controls.read(*event, &settings.keys);
    const bool keyDown = event->type == ALLEGRO_EVENT_KEY_DOWN;
    if (keyDown || event->type == ALLEGRO_EVENT_JOYSTICK_BUTTON_DOWN) pressedHere = true;
    // Back is obeyed even while a key is awaited; start() ends that wait when the screen is next
    // shown.
    for (const Command& command : commands)
        if (command.kind == Command::kBack && pressedHere) {
            engine->jumpScreen(kTitleScreen);
            return;
        }
    if (keyDown) {
        const int keycode = event->keyboard.keycode;
        if (capturing) take(keycode);
        else if (keycode != ALLEGRO_KEY_ESCAPE) act(engine, moveOfKey(keycode));
        // Without this return, a key that also gives a hero command would move the list twice.
        return;
    }
    // A pad steers the list as it steers a hero; its keys' commands were read above.
    if (event->type != ALLEGRO_EVENT_JOYSTICK_AXIS && event->type != ALLEGRO_EVENT_JOYSTICK_BUTTON_DOWN) return;
    for (const Command& command : commands) {
        // While a key is awaited the pad does nothing, so the selection that take() relies on
        // cannot move away from its row.
        if (command.kind != Command::kHero || capturing) continue;
        switch (command.hero) {
        case UP_PRESSED: act(engine, kUp); break;
        case DOWN_PRESSED: act(engine, kDown); break;
        case LEFT_PRESSED: act(engine, kLess); break;
        case RIGHT_PRESSED: act(engine, kMore); break;
        case ATTACK_PRESSED: act(engine, kChoose); break;
        default: break;
        }
    }
}

void OptionsScreen::act(Engine* engine, Move move) {
    switch (move) {
    // Adding kRows - 1 instead of taking 1 away keeps the remainder from going negative: row 0
    // goes to the last row.
    case kUp: selected = (selected + kRows - 1) % kRows; break;
    case kDown: selected = (selected + 1) % kRows; break;
    case kLess: change(engine, -1); return;
    case kMore: change(engine, 1); return;
    case kChoose: choose(engine); return;
    case kNone: return;
    }
    // Reached by up and down only. change() and choose() clear the note themselves before they
    // work; clearing it after them would wipe a save problem just noted.
    note.clear();
}

void OptionsScreen::change(Engine* engine, int by) {
    note.clear();
    switch (selected) {
    case kMusic:
    case kEffects: {
        int& volume = selected == kMusic ? settings.musicVolume : settings.effectsVolume;
        // A step that would pass an end stops there: from 5 one step down gives 0.
        volume = std::clamp(volume + by * kVolumeStep, 0, Settings::kFullVolume);
        // Both volumes are handed over together, so the unchanged one is repeated. The cast keeps
        // the fraction, as whole numbers would give 0 for anything below full.
        Sound::setVolumes(static_cast<float>(settings.musicVolume) / Settings::kFullVolume,
                          static_cast<float>(settings.effectsVolume) / Settings::kFullVolume);
        save({{selected == kMusic ? "music_volume" : "effects_volume", std::to_string(volume)}});
        break;
    }
    case kFullscreen:
    case kFocusPause:
        // A yes or no has no direction, so left and right both flip it.
        choose(engine);
        break;
    case kScale:
        settings.windowScale = stepScale(settings.windowScale, by);
        engine->displayWindow.setScale(settings.windowScale);
        save({{"window_scale", std::to_string(settings.windowScale)}});
        break;
    case kDeadZone: {
        // Works in whole percent and stores a fraction: 0.15 becomes 15, a step up makes 20, and
        // 0.2 is kept. The file gets the 20.
        const int zone = std::clamp(deadZonePercent(settings.pad.deadZone) + by * kDeadZoneStep, 0, kMaxDeadZone);
        settings.pad.deadZone = zone / kPercent;
        engine->controls.pads.setProfile(settings.pad);
        save({{"pad_dead_zone", std::to_string(zone)}});
        break;
    }
    case kInputDelay:
        settings.inputDelay = std::clamp(settings.inputDelay + by, 0, Options::kMaxInputDelay);
        save({{"input_delay", std::to_string(settings.inputDelay)}});
        break;
    // Key rows, the defaults and Back have nothing to step through, so left and right do nothing
    // there.
    default:
        break;
    }
}

void OptionsScreen::choose(Engine* engine) {
    note.clear();
    if (isKeyRow(selected)) {
        // The key is not set yet: the selection marks which one is meant, and take() works out
        // player and action from it.
        capturing = true;
        return;
    }
    switch (selected) {
    case kFullscreen: {
        // Flips what the window really is, not the stored setting, so a press has a visible effect
        // even if the two differ.
        const bool on = !engine->displayWindow.isFullscreen();
        engine->displayWindow.setFullscreen(on);
        settings.fullscreen = on;
        save({{"fullscreen", yesNo(on)}});
        break;
    }
    case kFocusPause:
        settings.pauseOnFocusLoss = !settings.pauseOnFocusLoss;
        save({{"pause_on_focus_loss", yesNo(settings.pauseOnFocusLoss)}});
        break;
    case kDefaults: {
        settings.keys = buildKeys;
        // Out of the file: the keys are the build's, whichever build reads it.
        std::vector<Settings::Change> cleared;
        // One change for each action of each player, gathered first so that the file is written
        // once.
        for (int row = kFirstKey; row < kDefaults; ++row) cleared.emplace_back(Settings::keyName(playerOf(row), actionOf(row)), "");
        save(cleared);
        break;
    }
    case kBack:
        engine->jumpScreen(kTitleScreen);
        break;
    default:
        // Rows with a value step up by one. This cannot go round in circles: change() passes only
        // fullscreen and focus pause back here, and both have cases above.
        change(engine, 1);
        break;
    }
}

void OptionsScreen::take(int keycode) {
    const int player = playerOf(selected);
    const KeyLayout::Action action = actionOf(selected);
    // An empty text means that the key is accepted; otherwise it is the reason to show.
    const std::string why = settings.keys.refusal(player, action, keycode);
    if (!why.empty()) {
        // Still waiting: another key may do.
        note = why;
        return;
    }
    capturing = false;
    note.clear();
    settings.keys.set(player, action, keycode);
    // Saved after the note was cleared, so a problem with the file stays on the screen.
    save({{Settings::keyName(player, action), KeyName::setting(keycode)}});
}

void OptionsScreen::save(const std::vector<Settings::Change>& changes) {
    // With no path the settings still hold for this run, but nothing is written.
    if (path.empty()) return;
    std::string problem;
    // A failed write does not undo the change in memory; the player sees the reason and the
    // setting stays in force.
    if (!Settings::change(path, changes, problem, buildKeys)) note = problem;
}

std::string OptionsScreen::label(int row) const {
    switch (row) {
    case kMusic: return "Music volume";
    case kEffects: return "Effects volume";
    case kFullscreen: return "Fullscreen";
    case kScale: return "Window scale";
    case kDeadZone: return "Pad dead zone";
    case kInputDelay: return "Network input delay";
    case kFocusPause: return "Pause on focus loss";
    case kDefaults: return "Keys: the build's defaults";
    case kBack: return "Back";
    default: break;
    }
    // Rows that the switch did not handle are key rows. Players count from 0 in the code and from
    // 1 on the screen.
    std::string action = KeyLayout::actionName(actionOf(row));
    return "Player " + std::to_string(playerOf(row) + 1) + " " + action;
}

std::string OptionsScreen::value(const Engine* engine, int row) const {
    switch (row) {
    case kMusic: return std::to_string(settings.musicVolume) + " %";
    case kEffects: return std::to_string(settings.effectsVolume) + " %";
    // Prefers the window's real state, and falls back on the stored setting when there is no
    // engine.
    case kFullscreen: return yesNo(engine ? engine->displayWindow.isFullscreen() : settings.fullscreen);
    case kScale: return std::to_string(settings.windowScale) + " %";
    case kDeadZone: return std::to_string(deadZonePercent(settings.pad.deadZone)) + " %";
    case kInputDelay: return std::to_string(settings.inputDelay) + " steps, next network game";
    case kFocusPause: return yesNo(settings.pauseOnFocusLoss);
    case kDefaults:
    case kBack: return "";
    default: break;
    }
    if (capturing && row == selected) {
        std::string action = KeyLayout::actionName(actionOf(row));
        // The cast to unsigned char is needed because toupper() is undefined for negative values
        // other than EOF.
        for (char& c : action) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return "press a key for " + action + "...";
    }
    return KeyName::of(settings.keys.key(playerOf(row), actionOf(row)));
}

void OptionsScreen::render(Engine* engine, double) {
    Assets::load(titleFont, Assets::kFontPath, kTitleSize);
    Assets::load(font, Assets::kFontPath, kTextSize);
    al_clear_to_color(al_map_rgb(0, 0, 0));
    if (titleFont) al_draw_text(titleFont, white(), kCentreX, kTitleY, ALLEGRO_ALIGN_CENTRE, "OPTIONS");
    // The list needs the text font; without it at most the heading shows.
    if (!font) return;
    for (int row = 0; row < kRows; ++row) {
        const float y = kFirstRowY + kRowHeight * row;
        const ALLEGRO_COLOR colour = row == selected ? yellow() : white();
        if (row == selected) al_draw_text(font, yellow(), kLabelX - 24, y, ALLEGRO_ALIGN_LEFT, ">");
        al_draw_text(font, colour, kLabelX, y, ALLEGRO_ALIGN_LEFT, label(row).c_str());
        al_draw_text(font, colour, kValueX, y, ALLEGRO_ALIGN_LEFT, value(engine, row).c_str());
    }
    if (!note.empty()) al_draw_text(font, red(), kCentreX, kNoteY, ALLEGRO_ALIGN_CENTRE, note.c_str());
    al_draw_text(font, grey(), kCentreX, kHintY, ALLEGRO_ALIGN_CENTRE, kHint);
}

}  // namespace Game
