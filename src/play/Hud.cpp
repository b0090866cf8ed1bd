#include "play/Hud.h"

#include <allegro5/allegro_primitives.h>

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
// Under the clock, small: the game holds still only for a moment.
constexpr int kWaitingY = 78;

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

const HudSide kHudSides[2] = {
    {45, 76, ALLEGRO_ALIGN_LEFT, 78, 1, 80, 20, 0, 20},
    {1235, 1204, ALLEGRO_ALIGN_RIGHT, 1202, -1, 1086, 1076, 184, 1212},
};

// The clock's digits, with some room: markers keep off it.
constexpr float kClockHalfWidth = 64;
constexpr float kClockTop = 12;
constexpr float kClockBottom = 76;

}  // namespace

bool Hud::covers(float x0, float y0, float x1, float y1, float* bottom) {
    struct Area {
        float x0, y0, x1, y1;
    };
    const float centre = kGameWidth / 2.0f;
    const Area areas[] = {
        {static_cast<float>(kHudSides[0].frameX), kFrameY, static_cast<float>(kHudSides[0].frameX + kFrameWidth),
         kFrameY + kFrameHeight},
        {static_cast<float>(kHudSides[1].frameX), kFrameY, static_cast<float>(kHudSides[1].frameX + kFrameWidth),
         kFrameY + kFrameHeight},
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

Hud::~Hud() {
    if (frames) al_destroy_bitmap(frames);
    if (darkness) al_destroy_bitmap(darkness);
}

void Hud::loadPictures() {
    Assets::load(frames, kFramesPath);
    Assets::load(darkness, kDarknessPath);
}

void Hud::draw(Player* const heroes[2], double timeLeft, int width, int height) {
    Assets::load(clockFont, Assets::kFontPath, kClockFontSize);
    Assets::load(hudFont, Assets::kFontPath, kHudFontSize);
    drawDarkness(width, height);
    drawClock(timeLeft, width);
    drawHeroes(heroes);
}

void Hud::drawDarkness(int width, int height) const {
    if (!darkness) return;
    darknessParts.draw(darkness, 0, 0, kDarknessWidth, kDarknessHeight, 0, 0, width, height);
}

void Hud::drawClock(double timeLeft, int width) const {
    if (!clockFont) return;
    char text[16];
    std::snprintf(text, sizeof text, "%d", static_cast<int>(timeLeft));
    al_draw_text(clockFont, al_map_rgb(255, 255, 255), width / 2, kClockY, ALLEGRO_ALIGN_CENTRE, text);
}

void Hud::drawWaiting(int width) const {
    if (!hudFont) return;
    al_draw_text(hudFont, al_map_rgb(255, 255, 0), width / 2, kWaitingY, ALLEGRO_ALIGN_CENTRE, kWaitingText);
}

void Hud::drawPaused(const char* heading, const char* const* lines, int count, int width, int height) const {
    al_draw_filled_rectangle(0, 0, width, height, al_map_rgba(0, 0, 0, kPauseVeilAlpha));
    const ALLEGRO_COLOR white = al_map_rgb(255, 255, 255);
    if (clockFont) al_draw_text(clockFont, white, width / 2, kPausedY, ALLEGRO_ALIGN_CENTRE, heading);
    if (!hudFont) return;
    for (int i = 0; i < count; ++i)
        al_draw_text(hudFont, white, width / 2, kPauseLinesY + i * kPauseLineHeight, ALLEGRO_ALIGN_CENTRE, lines[i]);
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

    // The trailing bar shows white where health was lost a moment ago.
    const int shown = static_cast<int>(hero->shownHealth / hero->maxHealth * kBarLength);
    const int current = static_cast<int>(static_cast<double>(hero->health) / hero->maxHealth * kBarLength);
    al_draw_filled_rectangle(at.barAnchor, kBarTop, at.barAnchor + at.barGrows * shown, kBarBottom, white);
    al_draw_filled_rectangle(at.barAnchor, kBarTop, at.barAnchor + at.barGrows * current, kBarBottom,
                             al_map_rgb(255, 0, 0));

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
}
