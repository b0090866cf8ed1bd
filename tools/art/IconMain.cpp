// make-icon GRID_FILE OUT_DIR
// Draws the game's desktop icon from one pixel grid into a hicolor icon tree:
// PNGs at the usual sizes, scaled by whole pixels and centred, and a scalable SVG
// of the same pixels. Every run gives the same bytes.
#include <allegro5/allegro.h>
#include <allegro5/allegro_image.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>

#include "Grid.h"
#include "Palette.h"

namespace {

const char* const kIconName = "deep-dungeon-loot";
const int kSizes[] = {48, 128, 256};

// Creates each parent in turn, since mkdir makes only one level: a/b/c gives a, then a/b, then
// a/b/c. The search starts at 1 to skip the slash of an absolute path. Results are ignored because
// an existing folder also counts as an error; a folder that is really absent shows up when the
// file in it cannot be written.
void makeFolders(const std::string& path) {
    for (std::size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1))
        mkdir(path.substr(0, slash).c_str(), 0755);
    mkdir(path.c_str(), 0755);
}

bool writePng(const Art::Grid& g, int size, const std::string& path) {
    // A memory bitmap needs no display, and this tool creates none. Flags and format are settings
    // that al_create_bitmap picks up, so they come before it.
    al_set_new_bitmap_flags(ALLEGRO_MEMORY_BITMAP | ALLEGRO_NO_PREMULTIPLIED_ALPHA);
    al_set_new_bitmap_format(ALLEGRO_PIXEL_FORMAT_ABGR_8888_LE);
    ALLEGRO_BITMAP* b = al_create_bitmap(size, size);
    if (!b) return false;
    al_set_target_bitmap(b);
    al_clear_to_color(al_map_rgba(0, 0, 0, 0));
    // The largest whole scale that fits; the rest is an even margin.
    const int scale = size / std::max(g.width, g.height);
    // A 32 by 30 grid at size 128 gets scale 4, left 0 and top 4. The longer side must not exceed
    // size, or the scale is 0 and nothing is drawn.
    const int left = (size - g.width * scale) / 2, top = (size - g.height * scale) / 2;
    al_lock_bitmap(b, ALLEGRO_PIXEL_FORMAT_ANY, ALLEGRO_LOCK_READWRITE);
    for (int y = 0; y < g.height; ++y)
        for (int x = 0; x < g.width; ++x) {
            const Art::PaletteColour* c = Art::findColour(g.at(x, y));
            // Transparent pixels keep the zero alpha from the clear above.
            if (!c) continue;
            const ALLEGRO_COLOR colour = al_map_rgb(c->r, c->g, c->b);
            for (int dy = 0; dy < scale; ++dy)
                for (int dx = 0; dx < scale; ++dx) al_put_pixel(left + x * scale + dx, top + y * scale + dy, colour);
        }
    al_unlock_bitmap(b);
    const bool ok = al_save_bitmap(path.c_str(), b);
    al_destroy_bitmap(b);
    return ok;
}

// One rectangle per run of same-coloured pixels in a row, crisp at any size.
bool writeSvg(const Art::Grid& g, const std::string& path) {
    std::ofstream out(path);
    // The size is 8 units per pixel while the viewBox counts grid pixels, so the rectangles below
    // use grid coordinates unscaled.
    out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << g.width * 8 << "\" height=\"" << g.height * 8
        << "\" viewBox=\"0 0 " << g.width << " " << g.height << "\" shape-rendering=\"crispEdges\">\n";
    for (int y = 0; y < g.height; ++y)
        for (int x = 0; x < g.width;) {
            const char key = g.at(x, y);
            int run = 1;
            while (x + run < g.width && g.at(x + run, y) == key) ++run;
            if (const Art::PaletteColour* c = Art::findColour(key)) {
                // Room for '#', six hex digits and the terminating zero.
                char fill[8];
                std::snprintf(fill, sizeof fill, "#%02x%02x%02x", c->r, c->g, c->b);
                out << "<rect x=\"" << x << "\" y=\"" << y << "\" width=\"" << run << "\" height=\"1\" fill=\"" << fill
                    << "\"/>\n";
            }
            // Transparent runs draw nothing but must still be stepped over.
            x += run;
        }
    out << "</svg>\n";
    // A failed open also leaves the stream in an error state and turns the writes into no-ops, so
    // one test after the last of them is enough.
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s GRID_FILE OUT_DIR\n", argv[0]);
        return 2;
    }
    if (!al_init() || !al_init_image_addon()) {
        std::fprintf(stderr, "cannot start Allegro\n");
        return 1;
    }
    Art::Grid grid;
    std::string error;
    if (!Art::Grid::load(argv[1], grid, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    // Done once, before any output, so the PNGs and the SVG show the same pixels.
    if (grid.outline) grid = grid.outlined();
    const std::string root = std::string(argv[2]) + "/hicolor/";
    int failures = 0;
    for (const int size : kSizes) {
        const std::string folder = root + std::to_string(size) + "x" + std::to_string(size) + "/apps";
        makeFolders(folder);
        if (!writePng(grid, size, folder + "/" + kIconName + ".png")) {
            std::fprintf(stderr, "cannot write the %d-pixel icon\n", size);
            // One failed size does not stop the others; the count only decides the exit code.
            ++failures;
        }
    }
    makeFolders(root + "scalable/apps");
    if (!writeSvg(grid, root + "scalable/apps/" + kIconName + ".svg")) {
        std::fprintf(stderr, "cannot write the scalable icon\n");
        ++failures;
    }
    return failures == 0 ? 0 : 1;
}
