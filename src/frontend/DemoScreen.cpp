#include "frontend/DemoScreen.h"

#include <allegro5/allegro_primitives.h>

#include <algorithm>
#include <utility>

#include "engine/Assets.h"
#include "engine/Engine.h"
#include "engine/ScreenId.h"
#include "engine/Sound.h"
#include "frontend/TitleScreen.h"
#include "play/Hud.h"
#include "match/Match.h"
#include "replay/Replay.h"

namespace Game {

namespace {
constexpr float kDemoY = 90;
const char* const kTablePagePath = "resources/graphics/highscores.png";
constexpr int kTableFontSize = 32;
constexpr float kEmptyTableY = 300;
// The invitation's two lines, where the title draws them.
constexpr float kInviteTop = TitleScreen::kInvitationY[0], kInviteLastLine = TitleScreen::kInvitationY[1];
// The words stand on dark panels, so that no bright wall or tint passing under them
// washes them out; a panel reaches this far beyond its words, on the 2-pixel grid.
constexpr float kPanelMargin = 12;
constexpr float kPanelRim = 2;

void panel(float centreX, float top, float width, float bottom) {
    const float x0 = centreX - width / 2 - kPanelMargin, x1 = centreX + width / 2 + kPanelMargin;
    const float y0 = top - kPanelMargin, y1 = bottom + kPanelMargin;
    al_draw_filled_rectangle(x0, y0, x1, y1, al_map_rgba(0, 0, 0, 210));
    // The HUD's outline colour, a rim that keeps the panel's edge crisp over dark floors too.
    al_draw_rectangle(x0 + kPanelRim / 2, y0 + kPanelRim / 2, x1 - kPanelRim / 2, y1 - kPanelRim / 2,
                      al_map_rgb(90, 88, 104), kPanelRim);
}
}  // namespace

DemoScreen::DemoScreen(std::vector<std::string> demos) : demos(std::move(demos)) {}

DemoScreen::~DemoScreen() {
    if (tablePage) al_destroy_bitmap(tablePage);
}

bool DemoScreen::loadNext() {
    for (std::size_t tried = 0; tried < demos.size(); ++tried) {
        const std::string& path = demos[nextDemo];
        nextDemo = (nextDemo + 1) % demos.size();
        Replay replay;
        std::string why;
        if (!Replay::load(path, replay, why)) continue;
        // Recorded by another version of the rules: it would not be the same game.
        int classes[2];
        Match::heroClassesFor(replay.seed, classes);
        if (classes[0] != replay.classes[0] || classes[1] != replay.classes[1]) continue;
        demo = std::make_unique<ReplaySession>(replay);
        return true;
    }
    return false;
}

void DemoScreen::start(Engine*) {
    leaving = false;
    transition = fades.restart();
    demoVisible = true;
    blinkTimer = kBlinkSeconds;
    Sound::setMuted(true);
    showingTable = tableNext;
    tableNext = !tableNext;
    tableShown = 0.0;
    playing = false;
    if (showingTable) {
        table.peek();
        return;
    }
    playing = loadNext();
    if (!playing) {
        leave();
        return;
    }
    demo->begin(0.0);
    MatchView::centre(*demo->match(), camera);
    view.loadPictures();
}

void DemoScreen::stop(Engine*) {
    // The theme plays on into the title.
    Sound::setMuted(false);
}

void DemoScreen::handleEvents(Engine* engine, ALLEGRO_EVENT* event) {
    // Read for what it keeps track of (pads plugged in or out meanwhile); any press ends the demo.
    engine->controls.read(*event);
    if (event->type == ALLEGRO_EVENT_KEY_DOWN || event->type == ALLEGRO_EVENT_JOYSTICK_BUTTON_DOWN) leave();
}

void DemoScreen::leave() {
    if (leaving) return;
    leaving = true;
    transition = &fades.out;
}

void DemoScreen::update(Engine* engine, double dt) {
    blinkTimer -= dt;
    if (blinkTimer < 0) {
        demoVisible = !demoVisible;
        blinkTimer += kBlinkSeconds;
    }
    if (leaving) {
        if (transition->isFinished()) engine->jumpScreen(kTitleScreen);
        else transition->update(dt);
        return;
    }
    if (transition) {
        transition->update(dt);
        if (transition->isFinished()) transition = nullptr;
    }
    if (showingTable) {
        tableShown += dt;
        if (tableShown >= kTableSeconds) leave();
        return;
    }
    if (!playing) return;
    demo->update(0.0);
    MatchView::centre(*demo->match(), camera);
    // The demo ends where the recording was left, or when the game is over.
    if (demo->state() != Session::State::kPlaying) leave();
}

bool DemoScreen::pictureChanged(bool touched, double remainder) const {
    // The table's page stands still but for its blink and its fades.
    if (showingTable)
        return !tablePage || !tableFont || Transition::veilOf(transition, remainder) != shownVeil ||
               demoVisible != shownBlink;
    return touched || !demoFont || !inviteFont || Transition::veilOf(transition, remainder) != shownVeil;
}

void DemoScreen::drawTable() const {
    if (tablePage) al_draw_bitmap(tablePage, 0, 0, 0);
    for (int row = 0; row < static_cast<int>(table.scores.size()); ++row)
        rows.draw(table.scores[row], row, tableFont, al_map_rgb(255, 255, 255));
    if (table.scores.empty() && inviteFont)
        al_draw_text(inviteFont, al_map_rgb(178, 176, 190), Engine::kWidth / 2, kEmptyTableY, ALLEGRO_ALIGN_CENTRE,
                     "no scores yet");
    if (demoVisible) TitleScreen::drawInvitation(titleFont, inviteFont);
}

void DemoScreen::render(Engine* engine, double remainder) {
    shownVeil = Transition::veilOf(transition, remainder);
    if (showingTable) {
        shownBlink = demoVisible;
        Assets::load(tablePage, kTablePagePath);
        Assets::load(tableFont, Assets::kFontPath, kTableFontSize);
        Assets::load(titleFont, Assets::kFontPath, TitleScreen::kFontSize);
        Assets::load(inviteFont, Assets::kFontPath, TitleScreen::kSmallFontSize);
        al_clear_to_color(al_map_rgb(0, 0, 0));
        drawTable();
        if (transition) transition->render(remainder);
        return;
    }
    if (playing) view.draw(*demo->match(), camera, engine && engine->displayWindow.viewport.isFiltered());
    else al_clear_to_color(al_map_rgb(0, 0, 0));
    Assets::load(demoFont, Assets::kFontPath, kDemoFontSize);
    // At the HUD's size: a game's screen shows text at two sizes only, the clock's and the HUD's.
    Assets::load(inviteFont, Assets::kFontPath, Hud::kHudFontSize);
    if (demoVisible) {
        const float centreX = Engine::kWidth / 2;
        if (demoFont) {
            panel(centreX, kDemoY, al_get_text_width(demoFont, "DEMO"), kDemoY + al_get_font_ascent(demoFont));
            al_draw_text(demoFont, al_map_rgb(255, 255, 0), centreX, kDemoY, ALLEGRO_ALIGN_CENTRE, "DEMO");
        }
        if (inviteFont) {
            const int wide = std::max(al_get_text_width(inviteFont, TitleScreen::kInvitation[0]),
                                      al_get_text_width(inviteFont, TitleScreen::kInvitation[1]));
            panel(centreX, kInviteTop, wide, kInviteLastLine + al_get_font_line_height(inviteFont));
        }
        TitleScreen::drawInvitation(inviteFont, inviteFont);
    }
    if (transition) transition->render(remainder);
}

}  // namespace Game
