#pragma once

#include <allegro5/allegro.h>
#include <allegro5/allegro_font.h>

#include <memory>

#include "frontend/Score.h"
#include "heroes/Mage.h"
#include "heroes/Rogue.h"
#include "heroes/Warrior.h"

// The high scores as the pages show them: a row per result in the middle panel, both
// players' initials either side of the gold and each hero's portrait beside its player's
// name. The game-over page and the attract mode's table draw them alike.
class ScoreRows {
public:
    static constexpr int kFirstRowY = 112;
    static constexpr int kRowHeight = 84;
    static constexpr int kRowTextOffset = 24;
    static constexpr int kRowPortraitOffset = 16;
    // From the centre of the screen: where names end/start and portraits stand.
    static constexpr int kNameGap = 160;
    static constexpr int kPortrait1Offset = -140;
    static constexpr int kPortrait2Offset = 92;

    ScoreRows();
    ~ScoreRows();
    ScoreRows(const ScoreRows&) = delete;
    ScoreRows& operator=(const ScoreRows&) = delete;

    // One row's names and points in `font` and colour, and its portraits.
    void draw(const Score& score, int row, ALLEGRO_FONT* font, ALLEGRO_COLOR colour) const;
    // The portrait of a class code with its top-left corner at (x, y); nothing for an unknown code.
    void drawPortrait(int classCode, int x, int y) const;
    // The top of a row's text.
    static float textY(int row) { return kFirstRowY + kRowHeight * row + kRowTextOffset; }

private:
    // Heroes used only to draw their portraits.
    std::unique_ptr<Warrior> warrior;
    std::unique_ptr<Rogue> rogue;
    std::unique_ptr<Mage> mage;
};
