// make-sprites SPRITES_DIR OUT_DIR [CONTACT_PNG]
// Draws every sheet of Sheets.cpp from the text grids and writes it as PNG. The
// output depends on nothing but the grids, so every run gives the same bytes.
// The optional contact sheet shows the results over tinted floor, for eyeballing.
#include <allegro5/allegro.h>
#include <allegro5/allegro_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>

#include "Grid.h"
#include "Motion.h"
#include "Palette.h"
#include "Sheets.h"

namespace {

using Art::Grid;
using Art::Look;

// Builds the grid that paint draws, in a fixed order: pose the drawing, outline the posed shape,
// then apply the look. Outlining last makes the outline follow the moved limbs instead of being
// moved with them.
Grid lookOf(const Grid& drawn, const Art::Placement& p) {
    const Grid source = Art::posed(drawn, p.motion, p.pose);
    const Grid g = source.outline ? source.outlined() : source;
    switch (p.look) {
        // The only look that needs both grids: the outlined one and the posed one from before the
        // outline was added.
        case Look::HurtRim: return g.rimOf(source, p.rim);
        case Look::HurtFlash: return g.silhouette('w', 'R');
        case Look::HitFlash: return g.silhouette('w', 'w');
        case Look::TurnedLeft: return g.rotatedLeft();
        case Look::Plain: break;
    }
    return g;
}

// Returns a fully transparent canvas and leaves it as the current drawing target, or returns null
// when it can't be created. The caller owns the bitmap. Memory bitmaps are used because the tool
// opens no display.
ALLEGRO_BITMAP* newCanvas(int w, int h) {
    al_set_new_bitmap_flags(ALLEGRO_MEMORY_BITMAP | ALLEGRO_NO_PREMULTIPLIED_ALPHA);
    // This format fixes the bytes in memory as red, green, blue, alpha on every machine.
    al_set_new_bitmap_format(ALLEGRO_PIXEL_FORMAT_ABGR_8888_LE);
    ALLEGRO_BITMAP* b = al_create_bitmap(w, h);
    if (!b) return nullptr;
    al_set_target_bitmap(b);
    // A new bitmap's contents are undefined, so without this clear the unpainted pixels would hold
    // garbage and runs would differ.
    al_clear_to_color(al_map_rgba(0, 0, 0, 0));
    return b;
}

// Paints the grid scaled by whole pixels, centred in its cell. Returns false if it does not fit.
bool paint(ALLEGRO_BITMAP* sheet, const Grid& g, const Art::Placement& p) {
    const int w = g.width * p.scale, h = g.height * p.scale;
    // Checked before anything is drawn, so a grid that is too big leaves the sheet untouched and
    // main can report it.
    if (w > p.cell || h > p.cell) return false;
    // Whole-number division puts an odd spare pixel on the right and bottom: a 27-pixel grid in a
    // 32-pixel cell gets 2 pixels on the left and 3 on the right.
    const int left = p.x + (p.cell - w) / 2, top = p.y + (p.cell - h) / 2;
    al_set_target_bitmap(sheet);
    // Locking once around the loop keeps the many single-pixel writes fast; every path past this
    // point must reach the unlock.
    al_lock_bitmap(sheet, ALLEGRO_PIXEL_FORMAT_ANY, ALLEGRO_LOCK_READWRITE);
    for (int y = 0; y < g.height; ++y)
        for (int x = 0; x < g.width; ++x) {
            const Art::PaletteColour* c = Art::findColour(g.at(x, y));
            // A key without a palette colour is a hole: the pixel stays transparent.
            if (!c) continue;
            const ALLEGRO_COLOR colour = al_map_rgb(c->r, c->g, c->b);
            for (int dy = 0; dy < p.scale; ++dy)
                for (int dx = 0; dx < p.scale; ++dx)
                    al_put_pixel(left + x * p.scale + dx, top + y * p.scale + dy, colour);
        }
    al_unlock_bitmap(sheet);
    return true;
}

// A pixel spark centred in its cell: a four-pointed star of whole, opaque pixels, its
// core, body and rim as rings. The game draws it doubled, two screen pixels to a pixel
// like every sprite, and fades it by its alpha as a whole, so it needs no soft edge.
void paintSpark(ALLEGRO_BITMAP* sheet, const Art::Placement& p) {
    // Upper bounds of the distance d for core, body and rim, and how far the thin arms reach from
    // the centre, all in sheet pixels.
    constexpr double kCore = 1.0, kBody = 3.0, kRim = 5.0, kArm = 7.0;
    const Art::PaletteColour* keys[3] = {Art::findColour(p.spark.core), Art::findColour(p.spark.body),
                                         Art::findColour(p.spark.rim)};
    if (!keys[0] || !keys[1] || !keys[2]) return;
    // In an even cell the centre falls between pixels, so the star is symmetrical around a core of
    // 2 by 2 pixels.
    const double cx = p.x + p.cell / 2.0, cy = p.y + p.cell / 2.0;
    al_set_target_bitmap(sheet);
    al_lock_bitmap(sheet, ALLEGRO_PIXEL_FORMAT_ANY, ALLEGRO_LOCK_READWRITE);
    for (int y = p.y; y < p.y + p.cell; ++y)
        for (int x = p.x; x < p.x + p.cell; ++x) {
            // The half moves the measurement to the middle of the pixel; in a 32-pixel cell,
            // columns 15 and 16 both lie 0.5 from the centre.
            const double ax = std::fabs(x + 0.5 - cx), ay = std::fabs(y + 0.5 - cy);
            // Diamond-shaped distance, shifted so the four middle pixels get 0. Along a row next
            // to the centre, ax of 0.5, 1.5, 3.5 and 5.5 gives d of 0, 1, 3 and 5: core, body, rim
            // and the last rim pixel. At 6.5 d is 6, and only the arm test keeps the pixel.
            double d = ax + ay - 1.0;
            bool arm = (ax < 1.0 && ay < kArm) || (ay < 1.0 && ax < kArm);
            if (p.spark.turned) {
                // Square rings, and two pixels wide arms along the diagonals, as long as the straight ones look.
                constexpr double kRoot2 = 1.41421356;
                // The larger offset makes the rings square. Offsets 0.5, 1.5 and 3.5 give about
                // -0.3, 1.1 and 3.9: core, body and rim. At 4.5 d is about 5.4, past the rim, but
                // the diagonal pixel stays as an arm, since 4.5 is below 7 / 1.414, about 4.95.
                d = std::max(ax, ay) * kRoot2 - 1.0;
                arm = std::fabs(ax - ay) < 1.0 && std::max(ax, ay) < kArm / kRoot2;
            }
            if (d > kRim && !arm) continue;
            const Art::PaletteColour* c = d < kCore ? keys[0] : d < kBody ? keys[1] : keys[2];
            al_put_pixel(x, y, al_map_rgb(c->r, c->g, c->b));
        }
    al_unlock_bitmap(sheet);
}

// Floor and wall tiles in a few game-like tints with every sheet laid over them at twice size.
void writeContactSheet(const std::map<std::string, ALLEGRO_BITMAP*>& made, const std::string& path) {
    const int W = 1240, H = 1000;
    ALLEGRO_BITMAP* contact = newCanvas(W, H);
    if (!contact) return;
    // The sheets hold straight, not premultiplied, colours, so the source has to be multiplied by
    // its alpha here. The setting holds for all three pictures below.
    al_set_blender(ALLEGRO_ADD, ALLEGRO_ALPHA, ALLEGRO_INVERSE_ALPHA);
    // at() throws for a name that is not in the map, so the sheets named in this function must all
    // be among those main has drawn.
    ALLEGRO_BITMAP* tiles = made.at("tileset.png");
    const ALLEGRO_COLOR tints[] = {al_map_rgb(200, 170, 120), al_map_rgb(110, 150, 210), al_map_rgb(150, 210, 110),
                                   al_map_rgb(210, 110, 180), al_map_rgb(223, 223, 223), al_map_rgb(96, 96, 96)};
    for (int row = 0; row * 64 < H; ++row)
        for (int col = 0; col * 64 < W; ++col) {
            // Bands of about 170 pixels, one tint each: row 3 starts at 192 and takes tint 1, and
            // the last row, at 960, takes tint 5.
            const int band = (row * 64) / 170 % 6;
            // Walls run along the top and left edges, with single blocks scattered between; the
            // wall tile is at the top of the tileset, the floor tile 64 pixels below.
            const bool wall = row == 0 || (row % 3 == 0 && col % 5 == 0) || col == 0;
            al_draw_tinted_bitmap_region(tiles, tints[band], 0, wall ? 0 : 64, 64, 64, col * 64, row * 64, 0);
        }
    auto put = [&](const char* name, int x, int y, int scale) {
        ALLEGRO_BITMAP* b = made.at(name);
        const int w = al_get_bitmap_width(b), h = al_get_bitmap_height(b);
        al_draw_scaled_bitmap(b, 0, 0, w, h, x, y, w * scale, h * scale, 0);
    };
    put("warrior.png", 70, 70, 2);
    put("mage.png", 280, 70, 2);
    put("rogue.png", 490, 70, 2);
    put("weakness.png", 700, 80, 3);
    put("warrior.png", 900, 90, 1);
    put("mage.png", 1000, 90, 1);
    put("rogue.png", 1100, 90, 1);
    const char* monsters[] = {"spider", "bat", "minotaur", "construct", "witch", "zombie", "medusa", "goblin", "ghost"};
    for (int i = 0; i < 9; ++i) put((std::string(monsters[i]) + ".png").c_str(), 70 + 120 * i, 290, 2);
    for (int i = 0; i < 9; ++i) put((std::string(monsters[i]) + ".png").c_str(), 100 + 120 * i, 490, 1);
    put("items.png", 70, 600, 2);
    put("items.png", 70, 700, 1);
    ALLEGRO_BITMAP* specks = made.at("particles.png");
    // The specks are 32-pixel cells stacked in one column, so the index picks the source row.
    for (int i = 0; i < 17; ++i)
        al_draw_scaled_bitmap(specks, 0, 32 * i, 32, 32, 70 + 66 * i, 800, 64, 64, 0);
    // The same row at half opacity, to show how the specks look while fading.
    for (int i = 0; i < 17; ++i)
        al_draw_tinted_scaled_bitmap(specks, al_map_rgba_f(1, 1, 1, 0.5), 0, 32 * i, 32, 32, 70 + 66 * i, 880, 64,
                                     64, 0);
    if (!al_save_bitmap(path.c_str(), contact)) std::fprintf(stderr, "cannot write %s\n", path.c_str());

    // A close-up of the characters at four times size, where single pixels can be judged.
    al_set_target_bitmap(contact);
    // The canvas is reused without clearing, so the floor is laid again over the previous picture.
    for (int row = 0; row * 64 < H; ++row)
        for (int col = 0; col * 64 < W; ++col)
            al_draw_tinted_bitmap_region(tiles, tints[row / 8 % 2 ? 1 : 0], 0, 64, 64, 64, col * 64, row * 64, 0);
    const char* close[] = {"warrior.png", "mage.png", "rogue.png"};
    for (int i = 0; i < 3; ++i) put(close[i], 10 + 400 * i, 10, 4);
    // Just the top-left 48-pixel cell of each monster sheet, six to a row: the seventh starts the
    // second row at x 10, y 600.
    for (int i = 0; i < 9; ++i)
        al_draw_scaled_bitmap(made.at(std::string(monsters[i]) + ".png"), 0, 0, 48, 48, 10 + 200 * (i % 6),
                              400 + 200 * (i / 6), 192, 192, 0);
    put("items.png", 10, 800, 2);
    // Specks as the game shows them: doubled, turned and fading.
    for (int i = 0; i < 17; ++i)
        for (int k = 0; k < 3; ++k)
            al_draw_tinted_scaled_rotated_bitmap_region(specks, 0, 32 * i, 32, 32, al_map_rgba_f(1, 1, 1, 1.0 - k * 0.3),
                                                        16, 16, 1000 + 40 * (i % 6) + k * 12, 420 + 70 * (i / 6) + k * 10,
                                                        2, 2, 0.7 * (i + k), 0);
    // The suffix goes before the extension: contact.png gives contact-zoom.png. Without a dot, the
    // whole path is kept and the suffix added.
    const std::string zoom = path.substr(0, path.rfind('.')) + "-zoom.png";
    if (!al_save_bitmap(zoom.c_str(), contact)) std::fprintf(stderr, "cannot write %s\n", zoom.c_str());

    // Every frame sheet at twice size, the frames of a walk side by side, to judge the motion.
    al_set_target_bitmap(contact);
    for (int row = 0; row * 64 < H; ++row)
        for (int col = 0; col * 64 < W; ++col)
            al_draw_tinted_bitmap_region(tiles, tints[row / 4 % 6], 0, 64, 64, 64, col * 64, row * 64, 0);
    const char* kinds[] = {"warrior", "mage", "rogue", "spider", "bat", "minotaur",
                           "construct", "witch", "zombie", "medusa", "goblin", "ghost"};
    for (int i = 0; i < 12; ++i) {
        // Two columns of six, filled row by row: index 5 lands at x 630, y 338. Only the top 96
        // pixels of each sheet are shown.
        ALLEGRO_BITMAP* b = made.at(std::string(kinds[i]) + "-frames.png");
        const int w = al_get_bitmap_width(b);
        al_draw_scaled_bitmap(b, 0, 0, w, 96, 10 + 620 * (i % 2), 10 + 164 * (i / 2), w * 1.75, 96 * 1.75, 0);
    }
    const std::string moves = path.substr(0, path.rfind('.')) + "-frames.png";
    if (!al_save_bitmap(moves.c_str(), contact)) std::fprintf(stderr, "cannot write %s\n", moves.c_str());
    al_destroy_bitmap(contact);
}

}  // namespace

// Exits with 2 for missing arguments, 1 when anything failed on the way and 0 otherwise. Sprite
// problems are counted rather than fatal, so one run reports as many as it can.
int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s SPRITES_DIR OUT_DIR [CONTACT_PNG]\n", argv[0]);
        return 2;
    }
    const std::string spriteDir = argv[1], outDir = argv[2];
    if (!al_init() || !al_init_image_addon()) {
        std::fprintf(stderr, "cannot start Allegro\n");
        return 1;
    }
    // Grids are cached by sprite name, because many placements may share a drawing in different
    // looks and poses.
    std::map<std::string, Grid> grids;
    std::map<std::string, ALLEGRO_BITMAP*> made;
    int failures = 0;
    for (const Art::Sheet& sheet : Art::gameSheets()) {
        ALLEGRO_BITMAP* bitmap = newCanvas(sheet.width, sheet.height);
        if (!bitmap) return 1;
        for (const Art::Placement& p : sheet.parts) {
            // Sparks have no grid file, so they must be handled before the lookup by sprite name.
            if (p.spark.painted()) {
                paintSpark(bitmap, p);
                continue;
            }
            if (!grids.count(p.sprite)) {
                std::string error;
                if (!Grid::load(spriteDir + "/" + p.sprite + ".txt", grids[p.sprite], error)) {
                    std::fprintf(stderr, "%s\n", error.c_str());
                    ++failures;
                    continue;
                }
                // The outline lies outside the drawn shape and needs a free border. Testing once,
                // at loading, is enough for the unposed drawing.
                if (grids[p.sprite].outline && grids[p.sprite].touchesEdge()) {
                    std::fprintf(stderr, "%s: drawn to the edge, leaving no room for its outline\n",
                                 p.sprite.c_str());
                    ++failures;
                }
            }
            // A pose can push a drawing that passed the first test against the border, so each
            // moving placement is tested again in its own pose.
            if (p.pose != Art::Pose::Still && Art::posed(grids[p.sprite], p.motion, p.pose).touchesEdge()) {
                std::fprintf(stderr, "%s: a frame of %s moves it to the edge\n", p.sprite.c_str(), sheet.file.c_str());
                ++failures;
            }
            if (!paint(bitmap, lookOf(grids[p.sprite], p), p)) {
                std::fprintf(stderr, "%s does not fit a %d-pixel cell of %s\n", p.sprite.c_str(), p.cell,
                             sheet.file.c_str());
                ++failures;
            }
        }
        const std::string path = outDir + "/" + sheet.file;
        if (!al_save_bitmap(path.c_str(), bitmap)) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            ++failures;
        }
        // The map keeps the bitmap alive for the contact sheet and for the clean-up at the end.
        // File names must be unique, or a later sheet would replace the pointer to an earlier one.
        made[sheet.file] = bitmap;
    }
    // Drawn only after a run without failures, so it never shows incomplete sheets.
    if (argc > 3 && failures == 0) writeContactSheet(made, argv[3]);
    for (auto& entry : made) al_destroy_bitmap(entry.second);
    return failures == 0 ? 0 : 1;
}
