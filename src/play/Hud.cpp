#include "play/Hud.h"

#include <allegro5/allegro_primitives.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "display/GameSize.h"
#include "engine/Assets.h"
#include "heroes/Player.h"
#include "items/Item.h"
#include "play/HeroMarkers.h"

namespace {

const char* const kFramesPath = "resources/graphics/playerhud.png";
const char* const kDarknessPath = "resources/graphics/darkness.png";

// The darkness image's top-left quarter is stretched over the whole screen.
constexpr int kDarknessWidth = 640;
constexpr int kDarknessHeight = 360;

constexpr int kClockY = 20;
// The clock's plate, wide enough for "88"; the bigger beat of the last seconds overhangs it.
constexpr int kClockPlateHalfWidth = 56;
constexpr int kClockPlateTop = 14;
constexpr int kClockPlateBottom = 74;
// Under the clock, small: the game holds still only for a moment.
constexpr int kWaitingY = 78;
constexpr int kWaitingPlateHalfWidth = 166;
// Left beside a longer line on its plate.
constexpr int kWaitingPlateMargin = 12;
constexpr int kWaitingPlateTop = 76;
constexpr int kWaitingPlateBottom = 100;
// At the bottom's middle, clear of the frames and the clock: a watcher's mark.
constexpr int kMarkPlateHalfWidth = 88;
constexpr int kMarkPlateHeight = 28;
constexpr int kMarkPlateGap = 14;
constexpr int kMarkTextDrop = 6;
// Across the middle as the clock ends the game.
constexpr int kTimeUpHalfWidth = 200;
constexpr int kTimeUpTop = 300;
constexpr int kTimeUpBottom = 380;
constexpr int kTimeUpTextY = 314;
constexpr const char* kTimeUpText = "TIME UP";
// Dark enough that white, red or yellow text reads 4.5 to 1 over the whitest wall.
constexpr unsigned char kPlate[4] = {20, 16, 28, 236};
constexpr unsigned char kPlateRim[3] = {90, 88, 104};
constexpr unsigned char kClockRed[3] = {255, 96, 80};
constexpr int kPlateRimWidth = 2;

// Under each frame: whom the hero can hurt, the icon monsters wear for it.
constexpr int kHurtsY = 144;
constexpr int kHurtsIconGap = 4;
constexpr float kHurtsBottom = kHurtsY + 20;
constexpr int kIconSize = 16;
constexpr const char* kHurtsText = "hurts";
constexpr const char* kNowHurtsText = "now hurts";

// Paused: the whole picture under a veil, the word and its lines about the middle.
constexpr unsigned char kPauseVeilAlpha = 160;
constexpr int kPausedY = 280;
constexpr int kPauseLinesY = 360;
constexpr int kPauseLineHeight = 28;

constexpr int kFrameWidth = 184;
constexpr int kFrameHeight = 120;
constexpr int kFrameY = 20;
constexpr int kOneSlotRow = 120;
constexpr int kGoldY = 116;
constexpr int kNameY = 20;
// The player's badge beside the name, as it stands beside the hero.
constexpr int kBadgeGap = 4;
constexpr int kBadgeY = 14;
constexpr int kBarTop = 46;
constexpr int kBarBottom = 62;
constexpr double kBarLength = 116.0;
constexpr int kSlotSpacing = 64;
constexpr int kSlotY = 76;
constexpr int kSlotSize = 48;
constexpr unsigned char kSlotBacking[3] = {28, 24, 38};
// The health bar's colours, from the shared palette.
constexpr unsigned char kBarTrough[3] = {52, 20, 30};
constexpr unsigned char kBarRed[3] = {204, 44, 50};
constexpr unsigned char kBarRedLight[3] = {250, 120, 110};
constexpr unsigned char kBarRedShade[3] = {122, 26, 38};
constexpr unsigned char kBarLost[3] = {255, 255, 255};
constexpr unsigned char kBarLostShade[3] = {178, 176, 190};
constexpr int kBarShade = 4;
constexpr int kPortraitY = 20;

struct HudSide {
    int goldX;
    int nameX;
    int nameAlign;
    // The bars start here and grow by `barGrows` (+1 rightward, -1 leftward).
    int barAnchor;
    int barGrows;
    int slotX;
    int frameX;
    int atlasX;
    int portraitX;
};

// Row 1 mirrors row 0 across 1280 pixels: the frame at 20, 184 wide, becomes 1280 - 20 - 184 =
// 1076, and the bar anchor 78 becomes 1202. A change to one row needs its counterpart in the
// other.
const HudSide kHudSides[2] = {
    {45, 76, ALLEGRO_ALIGN_LEFT, 78, 1, 80, 20, 0, 20},
    {1235, 1204, ALLEGRO_ALIGN_RIGHT, 1202, -1, 1086, 1076, 184, 1212},
};

// The clock's digits, with some room: markers keep off it.
constexpr float kClockHalfWidth = 64;
constexpr float kClockTop = 12;
constexpr float kClockBottom = 76;

// Half a plate's width for `text`, at least `least`: the text with a margin each side,
// the edges on even screen pixels (whole art pixels).
int plateHalfWidth(ALLEGRO_FONT* font, const char* text, int least) {
    if (!font) return least;
    return std::max(least, (al_get_text_width(font, text) / 2 + kWaitingPlateMargin + 1) / 2 * 2);
}

}  // namespace

bool Hud::covers(float x0, float y0, float x1, float y1, float* bottom) {
    struct Area {
        float x0, y0, x1, y1;
    };
    const float centre = kGameWidth / 2.0f;
    const Area areas[] = {
        // Each frame with the line under it that says whom the hero hurts.
        {static_cast<float>(kHudSides[0].frameX), kFrameY, static_cast<float>(kHudSides[0].frameX + kFrameWidth),
         kHurtsBottom},
        {static_cast<float>(kHudSides[1].frameX), kFrameY, static_cast<float>(kHudSides[1].frameX + kFrameWidth),
         kHurtsBottom},
        {centre - kClockHalfWidth, kClockTop, centre + kClockHalfWidth, kClockBottom},
    };
    bool met = false;
    for (const Area& a : areas) {
        if (x0 >= a.x1 || a.x0 >= x1 || y0 >= a.y1 || a.y0 >= y1) continue;
        if (bottom && (!met || a.y1 > *bottom)) *bottom = a.y1;
        met = true;
    }
    return met;
}

// Copying is deleted in the class, so each bitmap has one owner and is destroyed once.
Hud::~Hud() {
    if (frames) al_destroy_bitmap(frames);
    if (darkness) al_destroy_bitmap(darkness);
}

void Hud::loadPictures() {
    Assets::load(frames, kFramesPath);
    Assets::load(darkness, kDarknessPath);
}

void Hud::draw(Player* const heroes[2], double timeLeft, bool timeUp, int width, int height) {
    Assets::load(clockFont, Assets::kFontPath, kClockFontSize);
    Assets::load(hudFont, Assets::kFontPath, kHudFontSize);
    Assets::load(pulseFont, Assets::kFontPath, kPulseFontSize);
    drawClock(timeLeft, width);
    drawHeroes(heroes);
    if (timeUp) drawTimeUp(width, height);
}

void Hud::drawPlate(int x0, int y0, int x1, int y1) {
    const ALLEGRO_COLOR fill = al_map_rgba(kPlate[0], kPlate[1], kPlate[2], kPlate[3]);
    const ALLEGRO_COLOR rim = al_map_rgb(kPlateRim[0], kPlateRim[1], kPlateRim[2]);
    const int r = kPlateRimWidth;
    // The rim with its corners cut by one art pixel, then the inside.
    al_draw_filled_rectangle(x0 + r, y0, x1 - r, y0 + r, rim);
    al_draw_filled_rectangle(x0 + r, y1 - r, x1 - r, y1, rim);
    al_draw_filled_rectangle(x0, y0 + r, x0 + r, y1 - r, rim);
    al_draw_filled_rectangle(x1 - r, y0 + r, x1, y1 - r, rim);
    al_draw_filled_rectangle(x0 + r, y0 + r, x1 - r, y1 - r, fill);
}

void Hud::drawDarkness(int width, int height) const {
    if (!darkness) return;
    darknessParts.draw(darkness, 0, 0, kDarknessWidth, kDarknessHeight, 0, 0, width, height);
}

void Hud::drawClock(double timeLeft, int width) const {
    const int centre = width / 2;
    drawPlate(centre - kClockPlateHalfWidth, kClockPlateTop, centre + kClockPlateHalfWidth, kClockPlateBottom);
    if (!clockFont) return;
    const int seconds = static_cast<int>(timeLeft);
    char text[16];
    std::snprintf(text, sizeof text, "%d", seconds);
    if (timeLeft >= kLastSeconds) {
        al_draw_text(clockFont, al_map_rgb(255, 255, 255), centre, kClockY, ALLEGRO_ALIGN_CENTRE, text);
        return;
    }
    const ALLEGRO_COLOR red = al_map_rgb(kClockRed[0], kClockRed[1], kClockRed[2]);
    // Each second beats as it is shown first; the last one, 0, holds still.
    const bool beat = seconds > 0 && timeLeft - seconds > 1.0 - kPulseSeconds && pulseFont;
    ALLEGRO_FONT* font = beat ? pulseFont : clockFont;
    // Grown about the digits' middle.
    const int grown = (al_get_font_line_height(font) - al_get_font_line_height(clockFont)) / 2;
    al_draw_text(font, red, centre, kClockY - grown, ALLEGRO_ALIGN_CENTRE, text);
}

void Hud::drawTimeUp(int width, int) const {
    const int centre = width / 2;
    drawPlate(centre - kTimeUpHalfWidth, kTimeUpTop, centre + kTimeUpHalfWidth, kTimeUpBottom);
    if (!clockFont) return;
    al_draw_text(clockFont, al_map_rgb(kClockRed[0], kClockRed[1], kClockRed[2]), centre, kTimeUpTextY,
                 ALLEGRO_ALIGN_CENTRE, kTimeUpText);
}

void Hud::drawWaiting(int width, const std::string& line) const {
    const int centre = width / 2;
    const char* const text = line.empty() ? kWaitingText : line.c_str();
    const int half = line.empty() ? kWaitingPlateHalfWidth : plateHalfWidth(hudFont, text, kWaitingPlateHalfWidth);
    drawPlate(centre - half, kWaitingPlateTop, centre + half, kWaitingPlateBottom);
    if (!hudFont) return;
    al_draw_text(hudFont, al_map_rgb(255, 255, 0), centre, kWaitingY, ALLEGRO_ALIGN_CENTRE, text);
}

void Hud::drawPaused(const char* heading, const char* const* lines, int count, int width, int height) const {
    al_draw_filled_rectangle(0, 0, width, height, al_map_rgba(0, 0, 0, kPauseVeilAlpha));
    const ALLEGRO_COLOR white = al_map_rgb(255, 255, 255);
    if (clockFont) al_draw_text(clockFont, white, width / 2, kPausedY, ALLEGRO_ALIGN_CENTRE, heading);
    if (!hudFont) return;
    for (int i = 0; i < count; ++i)
        al_draw_text(hudFont, white, width / 2, kPauseLinesY + i * kPauseLineHeight, ALLEGRO_ALIGN_CENTRE, lines[i]);
}

void Hud::drawMark(const std::string& word, int width, int height) const {
    const int centre = width / 2;
    const int bottom = height - kMarkPlateGap;
    const int top = bottom - kMarkPlateHeight;
    const int half = plateHalfWidth(hudFont, word.c_str(), kMarkPlateHalfWidth);
    drawPlate(centre - half, top, centre + half, bottom);
    if (!hudFont) return;
    al_draw_text(hudFont, al_map_rgb(255, 255, 255), centre, top + kMarkTextDrop, ALLEGRO_ALIGN_CENTRE, word.c_str());
}

void Hud::drawNote(const char* note, int width) const {
    if (!hudFont) return;
    al_draw_text(hudFont, al_map_rgb(255, 255, 0), width / 2, kWaitingY, ALLEGRO_ALIGN_CENTRE, note);
}

void Hud::drawHeroes(Player* const heroes[2]) const {
    drawHero(heroes[0], 0);
    drawHero(heroes[1], 1);
}

void Hud::drawHero(Player* hero, int side) const {
    const HudSide& at = kHudSides[side];
    const ALLEGRO_COLOR white = al_map_rgb(255, 255, 255);

    if (hudFont) {
        char gold[16];
        std::snprintf(gold, sizeof gold, "%d", hero->gold);
        al_draw_text(hudFont, white, at.goldX, kGoldY, ALLEGRO_ALIGN_CENTRE, gold);
        const std::string name = hero->getName();
        al_draw_text(hudFont, white, at.nameX, kNameY, at.nameAlign, name.c_str());
        const int nameWidth = al_get_text_width(hudFont, name.c_str());
        const int badgeX = at.nameAlign == ALLEGRO_ALIGN_LEFT
                               ? at.nameX + nameWidth + kBadgeGap
                               : at.nameX - nameWidth - kBadgeGap - HeroMarkers::kBadgeSize;
        HeroMarkers::drawBadge(side, badgeX, kBadgeY, byComputer[side]);
    }

    drawBar(hero, side);

    // A dark backing under every slot: an empty one must not look through onto the
    // maze, where a monster or gold behind it would pass for a held item.
    const ALLEGRO_COLOR backing = al_map_rgb(kSlotBacking[0], kSlotBacking[1], kSlotBacking[2]);
    for (int i = 0; i < hero->slotCount; ++i) {
        const int x = at.slotX + kSlotSpacing * i;
        al_draw_filled_rectangle(x, kSlotY, x + kSlotSize, kSlotY + kSlotSize, backing);
        if (hero->slotItem[i]) hero->slotItem[i]->renderScreen(x, kSlotY);
    }

    if (frames) {
        const int row = hero->slotCount == 2 ? 0 : kOneSlotRow;
        al_draw_tinted_scaled_bitmap(frames, white, at.atlasX, row, kFrameWidth, kFrameHeight, at.frameX, kFrameY,
                                     kFrameWidth, kFrameHeight, 0);
    }
    hero->renderScreen(at.portraitX, kPortraitY);
    drawHurts(hero, side);
}

void Hud::drawBar(Player* hero, int side) const {
    const HudSide& at = kHudSides[side];
    // Whole art pixels: the lengths in steps of two.
    const auto length = [](double share) { return static_cast<int>(share * kBarLength) / 2 * 2; };
    const int shown = length(hero->shownHealth / hero->maxHealth);
    const int current = length(static_cast<double>(hero->health) / hero->maxHealth);
    const auto band = [&](int from, int to, int top, int bottom, const unsigned char (&c)[3]) {
        if (to <= from) return;
        const float x0 = at.barAnchor + at.barGrows * from, x1 = at.barAnchor + at.barGrows * to;
        al_draw_filled_rectangle(std::min(x0, x1), top, std::max(x0, x1), bottom, al_map_rgb(c[0], c[1], c[2]));
    };
    // An empty trough, the white of health lost a moment ago, then the red of what is left,
    // each lit along its top and shaded along its bottom like the frame's metal.
    const int barLength = static_cast<int>(kBarLength);
    band(0, barLength, kBarTop, kBarBottom, kBarTrough);
    band(current, shown, kBarTop, kBarBottom, kBarLost);
    band(current, shown, kBarBottom - kBarShade, kBarBottom, kBarLostShade);
    band(0, current, kBarTop, kBarBottom, kBarRed);
    band(0, current, kBarTop, kBarTop + kBarShade, kBarRedLight);
    band(0, current, kBarBottom - kBarShade, kBarBottom, kBarRedShade);
}

void Hud::drawHurts(Player* hero, int side) const {
    if (!hudFont) return;
    // Gear has made the hero another class: it hurts other monsters than it did.
    const bool changed = hero->classId != hero->startClass;
    const char* text = changed ? kNowHurtsText : kHurtsText;
    const ALLEGRO_COLOR colour = changed ? al_map_rgb(255, 255, 0) : al_map_rgb(178, 176, 190);
    const int textWidth = al_get_text_width(hudFont, text);
    const int whole = textWidth + kHurtsIconGap + kIconSize;
    const HudSide& at = kHudSides[side];
    const int left = side == 0 ? at.frameX + 4 : at.frameX + kFrameWidth - 4 - whole;
    al_draw_text(hudFont, colour, left, kHurtsY, ALLEGRO_ALIGN_LEFT, text);
    hero->renderClassIcon(left + textWidth + kHurtsIconGap, kHurtsY);
}
