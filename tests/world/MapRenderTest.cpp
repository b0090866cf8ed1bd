/*
 * Checks Map::render by its pixels: each test points the camera, draws the map with a Canvas in
 * place and compares samples with colours worked out from the map's grid. The fixture lays a known
 * floor pattern and tint, expectedAt takes a screen pixel to a world pixel, a cell and a tinted
 * tile colour, and mismatches counts the samples that differ. The tileset pointer belongs to the
 * Map class, not to one map, so it must be null when a test starts. A test assigns a bitmap or
 * lets render load one, and TearDown destroys it.
 */
#include <gtest/gtest.h>

#include <allegro5/allegro.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "support/Canvas.h"
#include "world/Camera.h"
#include "world/Map.h"

namespace {

namespace fs = std::filesystem;

constexpr int N = Map::kCells;
constexpr int kWorld = N * Map::kCellSize;

const Canvas::Rgba kWallTile{255, 255, 255, 255};
const Canvas::Rgba kFloorTile{0, 255, 64, 255};
const Canvas::Rgba kTint{200, 150, 100, 255};
const Canvas::Rgba kBlack{0, 0, 0, 255};

// A 64 x 128 strip: the wall tile on top, the floor tile below.
ALLEGRO_BITMAP* twoToneTileset() {
    ALLEGRO_BITMAP* sheet =
        Canvas::solid(Map::kCellSize, 2 * Map::kCellSize, al_map_rgb(kWallTile.r, kWallTile.g, kWallTile.b));
    ALLEGRO_BITMAP* previous = al_get_target_bitmap();
    al_set_target_bitmap(sheet);
    // Clearing obeys the target's clipping rectangle, so only the lower 64 rows turn to floor and
    // the wall colour above stays.
    al_set_clipping_rectangle(0, Map::kCellSize, Map::kCellSize, Map::kCellSize);
    al_clear_to_color(al_map_rgb(kFloorTile.r, kFloorTile.g, kFloorTile.b));
    al_set_target_bitmap(previous);
    return sheet;
}

Canvas::Rgba tinted(const Canvas::Rgba& tile) {
    // Adding 127 rounds to the nearest value: the floor's green is 64 * 150 = 9600, and 9727 / 255
    // gives 38 where plain division would give 37.
    auto channel = [](int a, int b) { return (a * b + 127) / 255; };
    return Canvas::Rgba{channel(tile.r, kTint.r), channel(tile.g, kTint.g), channel(tile.b, kTint.b), 255};
}

// Allows one step of rounding per channel; alpha is not compared.
bool near(const Canvas::Rgba& a, const Canvas::Rgba& b) {
    return std::abs(a.r - b.r) <= 1 && std::abs(a.g - b.g) <= 1 && std::abs(a.b - b.b) <= 1;
}

class MapRender : public testing::Test {
protected:
    void SetUp() override {
        // A tileset left over from another test would make the missing-file test meaningless.
        ASSERT_EQ(Map::tileset, nullptr);
        map = std::make_unique<Map>();
        // Floor on every fourth row and every third column: a swapped index shows.
        Map::Grid grid;
        for (int r = 0; r < N; ++r)
            for (int c = 0; c < N; ++c) grid[r][c] = r % 4 == 1 || c % 3 == 0 ? Map::kFloor : Map::kWall;
        map->setGrid(grid);
        map->tint = al_map_rgb(kTint.r, kTint.g, kTint.b);
    }

    void TearDown() override {
        if (Map::tileset) al_destroy_bitmap(Map::tileset);
        Map::tileset = nullptr;
    }

    // What the screen pixel (x, y) must show for the current view.
    Canvas::Rgba expectedAt(int x, int y) const {
        const BoundingBox view = camera.getBounds();
        // The view's corner is cut to whole pixels: a centre at x = 1000.9 puts the left edge at
        // 360.9, and screen column 0 must show world column 360.
        const int wx = x + static_cast<int>(view.getMinX());
        const int wy = y + static_cast<int>(view.getMinY());
        // Tested before the division, because -5 / 64 is 0 in C++ and would pick cell 0 for a
        // pixel off the maze.
        if (wx < 0 || wy < 0 || wx >= kWorld || wy >= kWorld) return kBlack;
        const int value = map->grid()[wy / Map::kCellSize][wx / Map::kCellSize];
        return tinted(value == Map::kWall ? kWallTile : kFloorTile);
    }

    // Samples the screen on a lattice that falls on every offset inside a cell,
    // the screen's last row and column included; returns the mismatches.
    int mismatches(const Canvas& canvas, bool drawn) const {
        int wrong = 0;
        // 7 and 64 share no factor, so 64 steps visit each offset in a cell once. The last row is
        // forced in: 714 steps to 719, not 721, and 719 then ends the loop.
        for (int y = 0; y < 720; y = y == 719 ? 720 : std::min(y + 7, 719))
            for (int x = 0; x < 1280; x = x == 1279 ? 1280 : std::min(x + 7, 1279)) {
                const Canvas::Rgba want = drawn ? expectedAt(x, y) : kBlack;
                const Canvas::Rgba got = canvas.at(x, y);
                // Counts every mismatch but prints only the first three.
                if (!near(got, want) && ++wrong <= 3)
                    ADD_FAILURE() << "pixel " << x << "," << y << " is " << got.r << "," << got.g << "," << got.b
                                  << " not " << want.r << "," << want.g << "," << want.b;
            }
        return wrong;
    }

    std::unique_ptr<Map> map;
    Camera camera;
};

TEST_F(MapRender, EachPixelShowsTheTintedTileOfItsCellAndNothingOffTheMaze) {
    struct Case {
        const char* name;
        Vector2D centre;
    } cases[] = {
        {"view on the maze's corner", Vector2D(640, 360)},
        {"view between cells", Vector2D(1000.9, 500.2)},
        {"past the right and bottom edges", Vector2D(4096, 4096)},
        {"past the left and top edges", Vector2D(0, 0)},
        {"deep inside", Vector2D(2047.5, 3100.25)},
        {"bottom edge only", Vector2D(2000, 3900)},
        {"wholly left of the maze", Vector2D(-700, 2000)},
    };
    Map::tileset = twoToneTileset();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        camera.position = c.centre;
        // A new canvas for each case, so the previous view's pixels cannot pass for this one's.
        Canvas canvas;
        map->render(camera);
        EXPECT_EQ(mismatches(canvas, true), 0);
    }
}

TEST_F(MapRender, CellEdgesMeetExactly) {
    Map::tileset = twoToneTileset();
    // This centre puts the view's corner at world (0, 0), so screen and world pixels agree and a
    // cell edge falls on each multiple of 64.
    camera.position = Vector2D(640, 360);
    Canvas canvas;
    map->render(camera);
    // Row 0: column 0 floor, columns 1 and 2 wall, column 3 floor.
    EXPECT_TRUE(near(canvas.at(63, 0), tinted(kFloorTile)));
    EXPECT_TRUE(near(canvas.at(64, 0), tinted(kWallTile)));
    EXPECT_TRUE(near(canvas.at(191, 63), tinted(kWallTile)));
    EXPECT_TRUE(near(canvas.at(192, 63), tinted(kFloorTile)));
    // Column 1: row 1 floor, rows 2 to 4 wall, row 5 floor.
    EXPECT_TRUE(near(canvas.at(64, 127), tinted(kFloorTile)));
    EXPECT_TRUE(near(canvas.at(64, 128), tinted(kWallTile)));
    EXPECT_TRUE(near(canvas.at(127, 319), tinted(kWallTile)));
    EXPECT_TRUE(near(canvas.at(127, 320), tinted(kFloorTile)));
}

TEST_F(MapRender, LeavesTheBlenderAsItFoundIt) {
    // The tiles are copied unblended; whatever is drawn after them must blend as before.
    Map::tileset = twoToneTileset();
    camera.position = Vector2D(1000.9, 500.2);
    ALLEGRO_STATE saved;
    al_store_state(&saved, ALLEGRO_STATE_BLENDER);
    // Colour and alpha get different settings, neither of them Allegro's default, so a render that
    // resets the blender or restores only one half is noticed.
    const int set[6] = {ALLEGRO_ADD, ALLEGRO_ALPHA, ALLEGRO_INVERSE_ALPHA, ALLEGRO_DEST_MINUS_SRC, ALLEGRO_ONE, ALLEGRO_ONE};
    al_set_separate_blender(set[0], set[1], set[2], set[3], set[4], set[5]);
    Canvas canvas;
    map->render(camera);
    int got[6];
    al_get_separate_blender(&got[0], &got[1], &got[2], &got[3], &got[4], &got[5]);
    // Put back before the checks, so that the tests after this one do not inherit the odd blender.
    al_restore_state(&saved);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(got[i], set[i]) << i;
    EXPECT_EQ(mismatches(canvas, true), 0);
}

// Runs a test inside an empty scratch folder and goes back afterwards.
class ScratchFolder {
public:
    // The process id keeps test programs running at the same time in separate folders. home must
    // be read before the current folder changes.
    ScratchFolder()
        : home(fs::current_path()), dir(fs::temp_directory_path() / ("map-render-" + std::to_string(getpid()))) {
        fs::create_directories(dir);
        fs::current_path(dir);
    }
    ~ScratchFolder() {
        // Leave the folder before deleting it, or the process would be standing in a directory
        // that is gone.
        fs::current_path(home);
        fs::remove_all(dir);
    }

private:
    fs::path home;
    fs::path dir;
};

TEST_F(MapRender, MissingTilesetDrawsNothingAndIsLoadedOnceItAppears) {
    ScratchFolder scratch;
    camera.position = Vector2D(1000.9, 500.2);
    {
        Canvas canvas;
        map->render(camera);
        EXPECT_EQ(Map::tileset, nullptr);
        EXPECT_EQ(mismatches(canvas, false), 0);
    }

    fs::create_directories("resources/graphics");
    {
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before render reads it.
        std::ofstream("resources/graphics/tileset.png", std::ios::binary) << "\x89PNG broken";
        Canvas canvas;
        map->render(camera);
        EXPECT_EQ(Map::tileset, nullptr);
        EXPECT_EQ(mismatches(canvas, false), 0);
    }

    ALLEGRO_BITMAP* sheet = twoToneTileset();
    ASSERT_TRUE(al_save_bitmap("resources/graphics/tileset.png", sheet));
    // The map has to load its own bitmap from the file; TearDown destroys that one, so this one is
    // freed here.
    al_destroy_bitmap(sheet);
    {
        Canvas canvas;
        map->render(camera);
        ASSERT_NE(Map::tileset, nullptr);
        EXPECT_EQ(mismatches(canvas, true), 0);
    }
}

}  // namespace
