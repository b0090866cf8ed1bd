#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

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

constexpr bool kPlayers[2] = {false, false};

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
    HeroMarkers::draw(spot, spot, view, kPlayers);
    const int x = 640, y = 360;
    EXPECT_GT(countIn(canvas, x - 40, y - 60, x, y - 20, blue), 40);
    EXPECT_EQ(countIn(canvas, x, y - 60, x + 40, y - 20, blue), 0);
    EXPECT_GT(countIn(canvas, x, y - 60, x + 40, y - 20, orange), 40);
    EXPECT_EQ(countIn(canvas, x - 40, y - 60, x, y - 20, orange), 0);
    // Above the hero's head, off its body.
    EXPECT_EQ(countIn(canvas, x - 24, y - 24, x + 24, y + 24, blue), 0);
    EXPECT_EQ(countIn(canvas, x - 24, y - 24, x + 24, y + 24, orange), 0);
}

struct Box {
    float x0, y0, x1, y1;
    bool meets(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};
Box badgeAt(const HeroMarkers::Place& p) {
    return Box{p.x, p.y, p.x + HeroMarkers::kBadgeSize, p.y + HeroMarkers::kBadgeSize};
}
Box heroAt(const Vector2D& p) {
    return Box{static_cast<float>(p.x) - 24, static_cast<float>(p.y) - 24, static_cast<float>(p.x) + 24,
               static_cast<float>(p.y) + 24};
}

// Wherever the partner stands around a hero, no badge lies on either hero nor on the
// other badge, and each stays beside its own hero.
TEST(HeroMarkers, NoBadgeCoversAHeroOrTheOtherBadge) {
    const Vector2D hero1(640, 360);
    for (int dy = -120; dy <= 120; dy += 6)
        for (int dx = -120; dx <= 120; dx += 6) {
            const Vector2D heroes[2] = {hero1, Vector2D(hero1.x + dx, hero1.y + dy)};
            HeroMarkers::Place places[2];
            HeroMarkers::place(heroes, 1280, 720, places);
            for (int p = 0; p < 2; ++p) {
                const Box badge = badgeAt(places[p]);
                EXPECT_FALSE(places[p].outOfSight);
                EXPECT_FALSE(badge.meets(heroAt(heroes[0]))) << dx << "," << dy << " badge " << p;
                EXPECT_FALSE(badge.meets(heroAt(heroes[1]))) << dx << "," << dy << " badge " << p;
                EXPECT_LT(std::abs(badge.x0 + 13 - heroes[p].x) + std::abs(badge.y0 + 13 - heroes[p].y), 100)
                    << dx << "," << dy << " badge " << p << " strays from its hero";
            }
            EXPECT_FALSE(badgeAt(places[0]).meets(badgeAt(places[1]))) << dx << "," << dy;
        }
}

// A hero out of sight has its badge at the nearest edge, clear of the HUD, pointing at it.
TEST(HeroMarkers, AHeroOutOfSightIsShownAtTheNearestEdgeWithAnArrowTowardIt) {
    struct Case {
        const char* what;
        Vector2D hero;
        int edgeX, edgeY;  // -1 left/top, 1 right/bottom, 0 neither
        int towardX, towardY;
    };
    const Case cases[] = {
        {"left", Vector2D(-300, 400), -1, 0, -1, 0},
        {"right", Vector2D(1700, 300), 1, 0, 1, 0},
        {"below", Vector2D(500, 1100), 0, 1, 0, 1},
        {"below right", Vector2D(1500, 1000), 1, 1, 1, 1},
        // Above the clock and above a HUD frame the badge keeps below them.
        {"above", Vector2D(640, -200), 0, 0, 0, -1},
        {"above left", Vector2D(-400, -400), -1, 0, -1, -1},
    };
    for (const Case& c : cases) {
        const Vector2D heroes[2] = {Vector2D(640, 360), c.hero};
        HeroMarkers::Place places[2];
        HeroMarkers::place(heroes, 1280, 720, places);
        const HeroMarkers::Place& at = places[1];
        const Box badge = badgeAt(at);
        EXPECT_TRUE(at.outOfSight) << c.what;
        EXPECT_FALSE(places[0].outOfSight) << c.what;
        EXPECT_GE(badge.x0, 0) << c.what;
        EXPECT_GE(badge.y0, 0) << c.what;
        EXPECT_LE(badge.x1, 1280) << c.what;
        EXPECT_LE(badge.y1, 720) << c.what;
        if (c.edgeX) {
            EXPECT_LT(c.edgeX < 0 ? badge.x0 : 1280 - badge.x1, 24) << c.what;
        }
        if (c.edgeY) {
            EXPECT_LT(c.edgeY < 0 ? badge.y0 : 720 - badge.y1, 24) << c.what;
        }
        EXPECT_FALSE(Hud::covers(badge.x0, badge.y0, badge.x1, badge.y1)) << c.what;
        EXPECT_EQ(at.towardX, c.towardX) << c.what;
        EXPECT_EQ(at.towardY, c.towardY) << c.what;
    }
}

// Drawn: the badge at the edge in its colour, its arrow beyond it toward the hero.
TEST(HeroMarkers, TheEdgeBadgeAndArrowAreDrawn) {
    Canvas canvas;
    const BoundingBox view(1000, 2000, 1280, 720);
    HeroMarkers::draw(Vector2D(1640, 2360), Vector2D(3500, 2360), view, kPlayers);
    EXPECT_GT(countIn(canvas, 1240, 330, 1256, 390, orange), 40) << "the badge at the right edge";
    EXPECT_GT(countIn(canvas, 1256, 330, 1280, 390, orange), 10) << "the arrow beyond it";
    EXPECT_EQ(countIn(canvas, 0, 0, 1200, 720, orange), 0);
}

// Each HUD wears its player's badge beside the hero's name, in the colour it has in the maze.
TEST(HeroMarkers, EachHudShowsItsPlayersBadgeBesideTheName) {
    TestHero warrior("Warrior");
    TestHero rogue("Rogue");
    Player* const heroes[2] = {&warrior, &rogue};
    Hud hud;
    Canvas canvas;
    hud.draw(heroes, 50.0, false, 1280, 720);
    EXPECT_GT(countIn(canvas, 0, 0, 640, 60, blue), 40);
    EXPECT_EQ(countIn(canvas, 640, 0, 1280, 60, blue), 0);
    EXPECT_GT(countIn(canvas, 640, 0, 1280, 60, orange), 40);
    EXPECT_EQ(countIn(canvas, 0, 0, 640, 60, orange), 0);
}

// The picture within a box, row by row.
std::vector<Rgba> picture(const Canvas& canvas, int x0, int y0, int x1, int y1) {
    std::vector<Rgba> pixels;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) pixels.push_back(canvas.at(x, y));
    return pixels;
}

int differing(const std::vector<Rgba>& a, const std::vector<Rgba>& b) {
    int n = 0;
    for (std::size_t i = 0; i < a.size(); ++i) n += !(a[i] == b[i]);
    return n;
}

// A hero the computer steers wears the computer's badge, in its player's colour, in the
// maze and on its HUD alike; the other hero keeps its number.
TEST(HeroMarkers, AHeroTheComputerSteersWearsTheComputersBadge) {
    const bool second[2] = {false, true};
    const BoundingBox view(1000, 2000, 1280, 720);
    const Vector2D spot(1640.5, 2360.0);
    std::vector<Rgba> numbers[2], computer[2];
    {
        Canvas canvas;
        HeroMarkers::draw(spot, spot, view, kPlayers);
        numbers[0] = picture(canvas, 600, 290, 640, 330);
        numbers[1] = picture(canvas, 640, 290, 680, 330);
    }
    {
        Canvas canvas;
        HeroMarkers::draw(spot, spot, view, second);
        computer[0] = picture(canvas, 600, 290, 640, 330);
        computer[1] = picture(canvas, 640, 290, 680, 330);
        EXPECT_GT(countIn(canvas, 640, 290, 680, 330, orange), 60);
    }
    EXPECT_EQ(differing(numbers[0], computer[0]), 0) << "hero 1's badge keeps its number";
    EXPECT_GT(differing(numbers[1], computer[1]), 60) << "hero 2's badge is another";

    TestHero warrior("Warrior");
    TestHero rogue("Rogue");
    Player* const heroes[2] = {&warrior, &rogue};
    Hud hud;
    std::vector<Rgba> withPlayer[2], withComputer[2];
    for (bool byComputer : {false, true}) {
        hud.byComputer[1] = byComputer;
        Canvas canvas;
        hud.draw(heroes, 50.0, false, 1280, 720);
        (byComputer ? withComputer : withPlayer)[0] = picture(canvas, 0, 0, 640, 60);
        (byComputer ? withComputer : withPlayer)[1] = picture(canvas, 640, 0, 1280, 60);
    }
    EXPECT_EQ(differing(withPlayer[0], withComputer[0]), 0);
    EXPECT_GT(differing(withPlayer[1], withComputer[1]), 60);
}

}  // namespace
