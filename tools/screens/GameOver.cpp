// The pages of the high scores: the game-over page, with the panels the game writes the
// end of a game, the table and the keys into, and the attract mode's table, both on the
// instructions' brick wall. Only what never changes is drawn here; the game draws every
// name, number and key over the panels' dark insides.
#include "Pictures.h"

namespace Screens {

namespace {
constexpr int kBig = 32, kSmall = 16;
constexpr int kTop = 52, kBottom = 548;
// Where the game's table puts the names and the points.
constexpr int kNamesEnd = 480, kPointsCentre = 640, kNamesStart = 800, kLabelsY = 88;
}  // namespace

namespace {
// The page's title and the high scores' panel with its column labels.
Image tablePage(const Kit& kit, const char* title) {
    Image img = darkWall(kit);
    drawOutlinedText(img, kit.fonts.at(kBig), kScreenWidth / 2, 12, ink('y'), Align::Centre, title, 2, ink('k'), 2);
    panel(img, kit, 316, kTop, 964, kBottom, "High scores");
    ALLEGRO_FONT* small = kit.fonts.at(kSmall);
    // In the colours of the players' badges over their heroes.
    drawText(img, small, kNamesEnd, kLabelsY, ink('c'), Align::Right, "Player 1");
    drawText(img, small, kPointsCentre, kLabelsY, ink('y'), Align::Centre, "gold");
    drawText(img, small, kNamesStart, kLabelsY, ink('o'), Align::Left, "Player 2");
    return img;
}
}  // namespace

Image makeGameOver(const Kit& kit) {
    Image img = tablePage(kit, "GAME OVER");
    panel(img, kit, 20, kTop, 300, kBottom, "How it ended");
    panel(img, kit, 980, kTop, 1260, kBottom, "Keys");
    panel(img, kit, 20, 560, 1260, 708, "");
    return img;
}

Image makeHighScores(const Kit& kit) { return tablePage(kit, "BEST LOOTERS"); }

}  // namespace Screens
