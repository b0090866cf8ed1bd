#pragma once

#include <allegro5/allegro.h>

#include <vector>

// A picture stretched over a rectangle of the target, drawn without its fully clear
// parts: a clear pixel changes nothing under it, so the pixels come out the same and
// the work is only where the picture shows. The parts are found once per picture, in
// bands of rows: each band skips the clear stretch all its rows share.
class SparseOverlay {
public:
    // The picture's rows are grouped this many at a time.
    static constexpr int kBandRows = 8;

    // Draws the picture's region (sx, sy, sw, sh) stretched onto (dx, dy, dw, dh), as
    // al_draw_scaled_bitmap would.
    void draw(ALLEGRO_BITMAP* picture, int sx, int sy, int sw, int sh, float dx, float dy, float dw, float dh);

    struct Part {
        int x, y, width, height;  // within the region
    };
    // The parts of the region that hold a pixel that is not fully clear.
    const std::vector<Part>& partsOf(ALLEGRO_BITMAP* picture, int sx, int sy, int sw, int sh);

private:
    void find(ALLEGRO_BITMAP* picture, int sx, int sy, int sw, int sh);

    // What the parts were found for.
    ALLEGRO_BITMAP* analysed = nullptr;
    int region[4] = {0, 0, 0, 0};
    std::vector<Part> parts;
};
