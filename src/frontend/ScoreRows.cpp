/*
 * Turns one finished game into a table row: both names, the gold between them and two portraits.
 * Every row is placed from its index alone, so row 1 has its top at 112 + 84 = 196, its text at
 * 220 and its portraits at 212.
 */
#include "frontend/ScoreRows.h"

#include <cstdio>

#include "display/GameSize.h"

ScoreRows::ScoreRows() : warrior(new Warrior()), rogue(new Rogue()), mage(new Mage()) {}

ScoreRows::~ScoreRows() = default;

void ScoreRows::drawPortrait(int classCode, int x, int y) const {
    // The casts give the three branches one common pointer type; an unknown code ends as null and
    // draws nothing.
    Player* hero = classCode == Player::kWarrior ? static_cast<Player*>(warrior.get())
                   : classCode == Player::kMage  ? static_cast<Player*>(mage.get())
                   : classCode == Player::kRogue ? static_cast<Player*>(rogue.get())
                                                 : nullptr;
    if (hero) hero->renderScreen(x, y);
}

void ScoreRows::draw(const Score& score, int row, ALLEGRO_FONT* font, ALLEGRO_COLOR colour) const {
    const int centre = kGameWidth / 2;
    const int top = kFirstRowY + kRowHeight * row;
    // Without a font the portraits still appear.
    if (font) {
        const float y = textY(row);
        // Room for the longest 32-bit value, 11 characters with its sign, and the terminator.
        char points[16];
        std::snprintf(points, sizeof points, "%d", score.points);
        al_draw_text(font, colour, centre - kNameGap, y, ALLEGRO_ALIGN_RIGHT, score.player1Name.c_str());
        al_draw_text(font, colour, centre + kNameGap, y, ALLEGRO_ALIGN_LEFT, score.player2Name.c_str());
        al_draw_text(font, colour, centre, y, ALLEGRO_ALIGN_CENTRE, points);
    }
    drawPortrait(score.player1Class, centre + kPortrait1Offset, top + kRowPortraitOffset);
    drawPortrait(score.player2Class, centre + kPortrait2Offset, top + kRowPortraitOffset);
}
