#include <gtest/gtest.h>

#include <cstdlib>

#include "PlayDoubles.h"
#include "play/HeroMarkers.h"
#include "play/Hud.h"
#include "support/Canvas.h"

namespace {

using namespace play_test;
using Rgba = Canvas::Rgba;

// The badges' own colours: player 1's blue, player 2's orange.
bool blue(const Rgba& p) { return std::abs(p.r - 58) < 8 && std::abs(p.g - 100) < 8 && std::abs(p.b - 206) < 8; }
bool orange(const Rgba& p) { return std::abs(p.r - 236) < 8 && std::abs(p.g - 124) < 8 && std::abs(p.b - 36) < 8; }

int countIn(const Canvas& canvas, int x0, int y0, int x1, int y1, bool (*colour)(const Rgba&)) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) n += colour(canvas.at(x, y));
    return n;
}

// Two heroes on one spot, as every game starts: both badges show, 1 to the left and 2 to the right.
TEST(HeroMarkers, ShowBothPlayersBesideHeroesStandingOnOneSpot) {
    Canvas canvas;
    const BoundingBox view(1000, 2000, 1280, 720);
    const Vector2D spot(1640.5, 2360.0);  // the middle of the screen
    HeroMarkers::drawBeside(spot, spot, view);
    const int x = 640, y = 360;
    EXPECT_GT(countIn(canvas, x - 40, y - 60, x, y - 20, blue), 40);
    EXPECT_EQ(countIn(canvas, x, y - 60, x + 40, y - 20, blue), 0);
    EXPECT_GT(countIn(canvas, x, y - 60, x + 40, y - 20, orange), 40);
    EXPECT_EQ(countIn(canvas, x - 40, y - 60, x, y - 20, orange), 0);
    // Above the hero's head, off its body.
    EXPECT_EQ(countIn(canvas, x - 24, y - 24, x + 24, y + 24, blue), 0);
    EXPECT_EQ(countIn(canvas, x - 24, y - 24, x + 24, y + 24, orange), 0);
}

// Each HUD wears its player's badge beside the hero's name, in the colour it has in the maze.
TEST(HeroMarkers, EachHudShowsItsPlayersBadgeBesideTheName) {
    TestHero warrior("Warrior");
    TestHero rogue("Rogue");
    Player* const heroes[2] = {&warrior, &rogue};
    Hud hud;
    Canvas canvas;
    hud.draw(heroes, 50.0, 1280, 720);
    EXPECT_GT(countIn(canvas, 0, 0, 640, 60, blue), 40);
    EXPECT_EQ(countIn(canvas, 640, 0, 1280, 60, blue), 0);
    EXPECT_GT(countIn(canvas, 640, 0, 1280, 60, orange), 40);
    EXPECT_EQ(countIn(canvas, 0, 0, 640, 60, orange), 0);
}

}  // namespace
