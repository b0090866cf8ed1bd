// Every art pixel is two game pixels square; at a scale where that lands on whole
// screen pixels (1, 1.5, 2 ...) each must cover the same number of screen pixels,
// seams between tiles and the edges of sprites included.
#include <allegro5/allegro.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/Viewport.h"
#include "heroinput/StepInputs.h"
#include "match/Match.h"
#include "particles/ParticleSystem.h"
#include "play/MatchView.h"
#include "support/Canvas.h"
#include "world/Camera.h"

namespace {

// A colour run along a row or a column of the picture, between two other colours, is
// a whole number of art pixels; one that is not puts both its ends off the grid.
struct Edges {
    long all = 0;
    long offGrid = 0;
    double share() const { return all ? static_cast<double>(offGrid) / all : 0.0; }
};

void countRuns(const std::vector<unsigned>& line, int artPixel, Edges& edges) {
    const int n = static_cast<int>(line.size());
    int start = 0;
    for (int i = 1; i <= n; ++i) {
        if (i < n && line[i] == line[start]) continue;
        // Runs touching either end of the line may be cut by it.
        if (start > 0 && i < n) {
            edges.all += 2;
            if ((i - start) % artPixel != 0) edges.offGrid += 2;
        }
        start = i;
    }
}

Edges measure(ALLEGRO_BITMAP* picture, int x0, int y0, int w, int h, int artPixel) {
    al_lock_bitmap(picture, ALLEGRO_PIXEL_FORMAT_ABGR_8888_LE, ALLEGRO_LOCK_READONLY);
    std::vector<unsigned> pixels(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            unsigned char r, g, b;
            al_unmap_rgb(al_get_pixel(picture, x0 + x, y0 + y), &r, &g, &b);
            pixels[static_cast<std::size_t>(y) * w + x] = static_cast<unsigned>(r) << 16 | g << 8 | b;
        }
    al_unlock_bitmap(picture);
    Edges edges;
    std::vector<unsigned> line;
    for (int y = 0; y < h; ++y) {
        line.assign(pixels.begin() + static_cast<long>(y) * w, pixels.begin() + static_cast<long>(y + 1) * w);
        countRuns(line, artPixel, edges);
    }
    for (int x = 0; x < w; ++x) {
        line.clear();
        for (int y = 0; y < h; ++y) line.push_back(pixels[static_cast<std::size_t>(y) * w + x]);
        countRuns(line, artPixel, edges);
    }
    return edges;
}

struct SizeCase {
    int width, height;
    int artPixel;  // screen pixels of one art pixel
};

class ArtGrid : public testing::TestWithParam<SizeCase> {};

// A seeded game with both heroes walking apart and the monsters about, looked at every
// second: the maze and everything in it (the effects and the HUD aside, which are drawn
// on their own terms) lands on whole art pixels.
TEST_P(ArtGrid, TheViewLandsOnWholeArtPixels) {
    const SizeCase& size = GetParam();
    Match match(10);
    Camera camera;
    MatchView view;
    Viewport viewport;
    ALLEGRO_BITMAP* target = Canvas::memoryBitmap(size.width, size.height);
    Edges edges;
    StepInputs inputs;
    for (int step = 1; step <= 240; ++step) {
        inputs.clear();
        if (step == 1) {
            inputs.add(0, RIGHT_PRESSED);
            inputs.add(1, DOWN_PRESSED);
            inputs.add(1, LEFT_PRESSED);
        }
        match.step(inputs);
        if (step % 60 != 0) continue;
        Match shown(match);
        for (ParticleSystem* system : shown.particleSystems) delete system;
        shown.particleSystems.clear();
        MatchView::centre(shown, camera);
        viewport.begin(target);
        ASSERT_TRUE(viewport.isDirect());
        view.drawWorld(shown, camera, false);
        viewport.finish();
        const Edges frame = measure(target, viewport.getX(), viewport.getY(), viewport.getWidth(), viewport.getHeight(),
                                    size.artPixel);
        edges.all += frame.all;
        edges.offGrid += frame.offGrid;
    }
    al_destroy_bitmap(target);
    RecordProperty("OffGridPerTenThousand", static_cast<int>(10000 * edges.share()));
    EXPECT_GT(edges.all, 0);
    EXPECT_EQ(edges.offGrid, 0) << 100 * edges.share() << " % off the grid";
}

INSTANTIATE_TEST_SUITE_P(Sizes, ArtGrid,
                         testing::Values(SizeCase{1280, 720, 2}, SizeCase{1920, 1080, 3},
                                         SizeCase{2560, 1440, 4}),
                         [](const testing::TestParamInfo<SizeCase>& info) {
                             return "At" + std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
