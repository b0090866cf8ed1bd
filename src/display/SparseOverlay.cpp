/*
 * Scans a picture's alpha into a list of rectangles worth drawing, then stretches each one to its
 * share of the destination. draw() gets the list from partsOf(), which runs find() again only when
 * the picture pointer or the region differs from the last call. One result is kept, so alternating
 * between two regions on one object scans each time.
 */
#include "display/SparseOverlay.h"

#include <algorithm>

namespace {
// A clear stretch narrower than this is drawn over: splitting the band would cost more.
constexpr int kWorthSkipping = 16;
}  // namespace

const std::vector<SparseOverlay::Part>& SparseOverlay::partsOf(ALLEGRO_BITMAP* picture, int sx, int sy, int sw,
                                                                int sh) {
    const int wanted[4] = {sx, sy, sw, sh};
    if (picture != analysed || !std::equal(wanted, wanted + 4, region)) find(picture, sx, sy, sw, sh);
    return parts;
}

void SparseOverlay::find(ALLEGRO_BITMAP* picture, int sx, int sy, int sw, int sh) {
    analysed = picture;
    region[0] = sx;
    region[1] = sy;
    region[2] = sw;
    region[3] = sh;
    parts.clear();
    ALLEGRO_LOCKED_REGION* locked =
        al_lock_bitmap_region(picture, sx, sy, sw, sh, ALLEGRO_PIXEL_FORMAT_ABGR_8888, ALLEGRO_LOCK_READONLY);
    if (!locked) {
        // Without pixels to read, the whole region becomes one part and is drawn in full.
        parts.push_back(Part{0, 0, sw, sh});
        return;
    }
    // ABGR_8888 keeps alpha in the top byte, which little-endian memory stores last of the four.
    constexpr int kAlpha = 3;
    for (int top = 0; top < sh; top += kBandRows) {
        const int rows = std::min(kBandRows, sh - top);
        // The clear stretch [left, right) that every row of the band shares.
        int left = 0, right = sw;
        // Only the first clear run of each row counts. Rows clear over [10, 60) and [20, 80) leave
        // [20, 60); a row with no clear pixel has first == sw, which empties the stretch and ends
        // the loop.
        for (int y = top; y < top + rows && left < right; ++y) {
            const unsigned char* row = static_cast<const unsigned char*>(locked->data) + y * locked->pitch;
            int first = 0;
            while (first < sw && row[first * 4 + kAlpha] != 0) ++first;
            int last = first;
            while (last < sw && row[last * 4 + kAlpha] == 0) ++last;
            left = std::max(left, first);
            right = std::min(right, last);
        }
        if (right - left < kWorthSkipping) {
            // Drawn whole; joined to the band above when that was drawn whole too.
            if (!parts.empty() && parts.back().width == sw && parts.back().y + parts.back().height == top)
                parts.back().height += rows;
            else
                parts.push_back(Part{0, top, sw, rows});
            continue;
        }
        // With sw 100 and a clear stretch [20, 60), the parts are 20 wide at 0 and 40 wide at 60.
        if (left > 0) parts.push_back(Part{0, top, left, rows});
        if (right < sw) parts.push_back(Part{right, top, sw - right, rows});
    }
    al_unlock_bitmap(picture);
}

void SparseOverlay::draw(ALLEGRO_BITMAP* picture, int sx, int sy, int sw, int sh, float dx, float dy, float dw,
                         float dh) {
    if (!picture || sw <= 0 || sh <= 0) return;
    const float scaleX = dw / sw, scaleY = dh / sh;
    const bool held = al_is_bitmap_drawing_held();
    // One batch for all the parts.
    al_hold_bitmap_drawing(true);
    for (const Part& p : partsOf(picture, sx, sy, sw, sh))
        al_draw_scaled_bitmap(picture, sx + p.x, sy + p.y, p.width, p.height, dx + p.x * scaleX, dy + p.y * scaleY,
                              p.width * scaleX, p.height * scaleY, 0);
    // Puts back the caller's hold state, so a batch already under way goes on.
    al_hold_bitmap_drawing(held);
}
