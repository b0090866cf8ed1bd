#include <allegro5/allegro_primitives.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "display/Viewport.h"
#include "support/Canvas.h"

namespace {

struct Fit {
    const char* name;
    int targetWidth, targetHeight;
    double scale;
    int x, y, width, height;
};

// Bars fall on the long side of the target; the picture always keeps 16:9.
const Fit kFits[] = {
    {"game size", 1280, 720, 1.0, 0, 0, 1280, 720},
    {"16:9 full HD", 1920, 1080, 1.5, 0, 0, 1920, 1080},
    {"4:3", 1024, 768, 0.8, 0, 96, 1024, 576},
    {"21:9", 2560, 1080, 1.5, 320, 0, 1920, 1080},
    {"portrait", 720, 1280, 0.5625, 0, 437, 720, 405},
    {"taller at game width", 1280, 800, 1.0, 0, 40, 1280, 720},
    {"tiny", 16, 9, 0.0125, 0, 0, 16, 9},
    {"one pixel", 1, 1, 1.0 / 1280, 0, 0, 1, 1},
    {"huge 8K", 7680, 4320, 6.0, 0, 0, 7680, 4320},
    {"odd bar", 1281, 720, 1.0, 0, 0, 1280, 720},
};

TEST(ViewportMapping, KeepsTheShapeCentredWithBars) {
    for (const Fit& f : kFits) {
        SCOPED_TRACE(f.name);
        Viewport viewport;
        viewport.fit(f.targetWidth, f.targetHeight);
        EXPECT_DOUBLE_EQ(viewport.getScale(), f.scale);
        EXPECT_EQ(viewport.getX(), f.x);
        EXPECT_EQ(viewport.getY(), f.y);
        EXPECT_EQ(viewport.getWidth(), f.width);
        EXPECT_EQ(viewport.getHeight(), f.height);
        // The bars on either side differ by at most one pixel.
        const int right = f.targetWidth - f.x - f.width;
        const int bottom = f.targetHeight - f.y - f.height;
        EXPECT_LE(std::abs(right - f.x), 1);
        EXPECT_LE(std::abs(bottom - f.y), 1);
    }
}

TEST(ViewportMapping, GameCornersLandOnThePictureAndPointsComeBack) {
    const Viewport::Point points[] = {{0, 0}, {1280, 720}, {640, 360}, {1, 719}, {1279.5, 0.25}, {333.3, 444.4}};
    for (const Fit& f : kFits) {
        SCOPED_TRACE(f.name);
        Viewport viewport;
        viewport.fit(f.targetWidth, f.targetHeight);
        const Viewport::Point topLeft = viewport.toScreen({0, 0});
        const Viewport::Point bottomRight = viewport.toScreen({1280, 720});
        EXPECT_DOUBLE_EQ(topLeft.x, f.x);
        EXPECT_DOUBLE_EQ(topLeft.y, f.y);
        EXPECT_DOUBLE_EQ(bottomRight.x, f.x + f.width);
        EXPECT_DOUBLE_EQ(bottomRight.y, f.y + f.height);
        for (const Viewport::Point& p : points) {
            const Viewport::Point back = viewport.toGame(viewport.toScreen(p));
            EXPECT_NEAR(back.x, p.x, 1e-9);
            EXPECT_NEAR(back.y, p.y, 1e-9);
        }
    }
}

// The game's drawing for these tests: a grey field, a red square at (100, 100)
// to (200, 200) and a white single pixel at the bottom-right corner.
void drawGameFrame() {
    al_clear_to_color(al_map_rgb(60, 60, 60));
    al_draw_filled_rectangle(100, 100, 200, 200, al_map_rgb(255, 0, 0));
    al_draw_filled_rectangle(1279, 719, 1280, 720, al_map_rgb(255, 255, 255));
}

struct Drawn {
    const char* name;
    int width, height;
};

TEST(ViewportDrawing, TheFrameFillsThePictureAndOnlyTheBarsAreBlack) {
    const Drawn targets[] = {{"4:3", 1024, 768}, {"21:9", 1680, 720}, {"portrait", 360, 640},
                             {"taller at game width", 1280, 800}, {"twice", 2560, 1440}};
    for (const Drawn& t : targets) {
        SCOPED_TRACE(t.name);
        Canvas canvas(t.width, t.height);
        // Whatever a bigger frame left there must not show through the bars.
        al_clear_to_color(al_map_rgb(0, 0, 255));
        Viewport viewport;
        viewport.begin(canvas.bitmap());
        drawGameFrame();
        viewport.finish();
        EXPECT_EQ(al_get_target_bitmap(), canvas.bitmap());

        const int x = viewport.getX(), y = viewport.getY(), w = viewport.getWidth(), h = viewport.getHeight();
        if (x > 0) {
            EXPECT_TRUE(canvas.isBlack(0, t.height / 2));
            EXPECT_TRUE(canvas.isBlack(x - 1, t.height / 2));
            EXPECT_TRUE(canvas.isBlack(t.width - 1, t.height / 2));
        }
        if (y > 0) {
            EXPECT_TRUE(canvas.isBlack(t.width / 2, 0));
            EXPECT_TRUE(canvas.isBlack(t.width / 2, y - 1));
            EXPECT_TRUE(canvas.isBlack(t.width / 2, t.height - 1));
        }
        // The field reaches the picture's edges, the square sits where the mapping says.
        EXPECT_EQ(canvas.at(x, y), (Canvas::Rgba{60, 60, 60, 255}));
        EXPECT_EQ(canvas.at(x + w - 1, y), (Canvas::Rgba{60, 60, 60, 255}));
        EXPECT_EQ(canvas.at(x, y + h - 1), (Canvas::Rgba{60, 60, 60, 255}));
        const Viewport::Point square = viewport.toScreen({150, 150});
        EXPECT_EQ(canvas.at(static_cast<int>(square.x), static_cast<int>(square.y)), (Canvas::Rgba{255, 0, 0, 255}));
        // Enlarged, the game's last pixel is not cut off by rounding.
        if (viewport.getScale() >= 1.0) {
            EXPECT_EQ(canvas.at(x + w - 1, y + h - 1).g, 255);
        }
    }
}

TEST(ViewportDrawing, AtAWholeScaleEveryGamePixelBecomesAnEvenBlock) {
    Canvas canvas(2560, 1440);
    Viewport viewport;
    viewport.begin(canvas.bitmap());
    drawGameFrame();
    viewport.finish();
    // The square's edge pixels, two by two, and their neighbours outside it.
    for (int dy = 0; dy < 2; ++dy)
        for (int dx = 0; dx < 2; ++dx) {
            EXPECT_EQ(canvas.at(200 + dx, 200 + dy).r, 255);
            EXPECT_EQ(canvas.at(398 + dx, 398 + dy).r, 255);
            EXPECT_EQ(canvas.at(198 + dx, 198 + dy).r, 60);
            EXPECT_EQ(canvas.at(400 + dx, 400 + dy).r, 60);
        }
}

struct ArtCase {
    int width, height;
    bool direct;
    int block;  // target pixels of one art pixel (two game pixels) when direct
};

// Where every art pixel lands on whole target pixels the game draws straight onto the
// target, scaled, nearest: a two-pixel block of art is a solid square of whole pixels,
// with no blended pixel around it. Elsewhere it goes through the picture.
TEST(ViewportDrawing, WhereArtPixelsLandOnWholePixelsTheGameDrawsStraightOnScaled) {
    const ArtCase cases[] = {{1280, 720, true, 2},  {1920, 1080, true, 3},  {1920, 1200, true, 3},
                             {2560, 1440, true, 4}, {3200, 1800, true, 5},  {1024, 768, false, 0},
                             {1366, 768, false, 0}, {640, 360, false, 0},   {2240, 1260, false, 0}};
    for (const ArtCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        Canvas canvas(c.width, c.height);
        Viewport viewport;
        viewport.begin(canvas.bitmap());
        EXPECT_EQ(viewport.isDirect(), c.direct);
        EXPECT_EQ(al_get_target_bitmap() == canvas.bitmap(), c.direct);
        al_clear_to_color(al_map_rgb(60, 60, 60));
        al_draw_filled_rectangle(100, 100, 102, 102, al_map_rgb(255, 0, 0));
        viewport.finish();
        if (!c.direct) continue;
        const int left = viewport.getX() + 50 * c.block, top = viewport.getY() + 50 * c.block;
        for (int dy = -1; dy <= c.block; ++dy)
            for (int dx = -1; dx <= c.block; ++dx) {
                const bool inside = dx >= 0 && dy >= 0 && dx < c.block && dy < c.block;
                EXPECT_EQ(canvas.at(left + dx, top + dy), inside ? (Canvas::Rgba{255, 0, 0, 255})
                                                                 : (Canvas::Rgba{60, 60, 60, 255}))
                    << dx << "," << dy;
            }
    }
}

TEST(ViewportDrawing, AtGameSizeTheGameDrawsStraightOntoTheTarget) {
    Canvas canvas(1280, 720);
    Viewport viewport;
    viewport.begin(canvas.bitmap());
    EXPECT_TRUE(viewport.isDirect());
    // No picture in between: the target itself is drawn on, untransformed.
    EXPECT_EQ(al_get_target_bitmap(), canvas.bitmap());
    drawGameFrame();
    EXPECT_EQ(canvas.at(100, 100), (Canvas::Rgba{255, 0, 0, 255}));
    EXPECT_EQ(canvas.at(99, 99), (Canvas::Rgba{60, 60, 60, 255}));
    viewport.finish();
    EXPECT_EQ(canvas.at(1279, 719), (Canvas::Rgba{255, 255, 255, 255}));
}

}  // namespace
