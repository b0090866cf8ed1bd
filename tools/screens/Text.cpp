/*
 * Draws text by having Allegro render it white into a temporary bitmap, keeping just the alpha as
 * a coverage mask, and blending a colour into the Image through that mask. Plain text lays one
 * mask; outlined text also lays a grown copy beneath it. Allegro and its font and TTF addons must
 * be running before fonts are loaded, and must still be running when they are destroyed.
 */
#include "Text.h"

#include <allegro5/allegro.h>
#include <allegro5/allegro_font.h>
#include <allegro5/allegro_ttf.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace Screens {

// Stops at the first failure; sizes already opened stay in the array for the destructor to
// release.
bool Fonts::load(const std::string& path) {
    for (int i = 0; i < 4; ++i) {
        fonts[i] = al_load_ttf_font(path.c_str(), kSizes[i], 0);
        if (!fonts[i]) return false;
    }
    return true;
}

Fonts::~Fonts() {
    for (ALLEGRO_FONT* f : fonts)
        if (f) al_destroy_font(f);
}

// Matches exact sizes, so asking for 20 gives null rather than the nearest font. The caller must
// not destroy the result.
ALLEGRO_FONT* Fonts::at(int size) const {
    for (int i = 0; i < 4; ++i)
        if (kSizes[i] == size) return fonts[i];
    return nullptr;
}

int textWidth(ALLEGRO_FONT* font, const std::string& text) {
    return al_get_text_width(font, text.c_str());
}

namespace {

// Coverage of the text, 0..255 per pixel, in a box the size of the line.
struct Mask {
    // The box's top left corner in picture coordinates, which may be negative.
    int x0 = 0, y0 = 0, w = 0, h = 0;
    std::vector<std::uint8_t> a;
    int at(int x, int y) const {
        x -= x0;
        y -= y0;
        // Outside the box counts as uncovered, which lets the outline search run past the edges.
        return (x < 0 || y < 0 || x >= w || y >= h) ? 0 : a[y * w + x];
    }
};

Mask renderMask(ALLEGRO_FONT* font, int x, int y, Align align, const std::string& text) {
    Mask m;
    const int width = al_get_text_width(font, text.c_str());
    // The margin also holds the outline, which grows inside this same box, so a rim thicker than 8
    // would be cut off.
    const int pad = 8;
    m.w = width + 2 * pad;
    m.h = al_get_font_line_height(font) + 2 * pad;
    int left = x;
    if (align == Align::Centre) left = x - width / 2;
    if (align == Align::Right) left = x - width;
    m.x0 = left - pad;
    m.y0 = y - pad;

    al_set_new_bitmap_flags(ALLEGRO_MEMORY_BITMAP);
    ALLEGRO_BITMAP* bmp = al_create_bitmap(m.w, m.h);
    // The caller's target is put back before the temporary bitmap is destroyed.
    ALLEGRO_BITMAP* old = al_get_target_bitmap();
    al_set_target_bitmap(bmp);
    al_clear_to_color(al_map_rgba(0, 0, 0, 0));
    al_set_blender(ALLEGRO_ADD, ALLEGRO_ONE, ALLEGRO_INVERSE_ALPHA);
    // Same alignment arithmetic as al_draw_text, so pixels land where the game puts them.
    int flags = ALLEGRO_ALIGN_LEFT;
    float dx = static_cast<float>(pad);
    if (align == Align::Centre) {
        flags = ALLEGRO_ALIGN_CENTRE;
        dx = static_cast<float>(x - m.x0);
    } else if (align == Align::Right) {
        flags = ALLEGRO_ALIGN_RIGHT;
        dx = static_cast<float>(x - m.x0);
    }
    al_draw_text(font, al_map_rgb(255, 255, 255), dx, pad, flags, text.c_str());
    ALLEGRO_LOCKED_REGION* lr =
        al_lock_bitmap(bmp, ALLEGRO_PIXEL_FORMAT_ABGR_8888_LE, ALLEGRO_LOCK_READONLY);
    m.a.resize(m.w * m.h);
    for (int row = 0; row < m.h; ++row) {
        // Rows are stepped by pitch, which can differ from the width and can be negative. In this
        // format the fourth byte of a pixel is its alpha.
        const auto* p = static_cast<const std::uint8_t*>(lr->data) + row * lr->pitch;
        for (int col = 0; col < m.w; ++col) m.a[row * m.w + col] = p[col * 4 + 3];
    }
    al_unlock_bitmap(bmp);
    al_set_target_bitmap(old);
    al_destroy_bitmap(bmp);
    return m;
}

void layMask(Image& img, const Mask& m, int dx, int dy, Rgba colour) {
    for (int y = 0; y < m.h; ++y)
        for (int x = 0; x < m.w; ++x) {
            const int a = m.a[y * m.w + x];
            // Coverage scales the colour's own alpha: 120 at coverage 128 gives 60.
            if (a) img.blend(m.x0 + x + dx, m.y0 + y + dy, withAlpha(colour, colour.a * a / 255));
        }
}

}  // namespace

void drawText(Image& img, ALLEGRO_FONT* font, int x, int y, Rgba colour, Align align,
              const std::string& text) {
    layMask(img, renderMask(font, x, y, align, text), 0, 0, colour);
}

void drawOutlinedText(Image& img, ALLEGRO_FONT* font, int x, int y, Rgba colour, Align align,
                      const std::string& text, int outline, Rgba rim, int shadow) {
    const Mask m = renderMask(font, x, y, align, text);
    // The rim: the mask grown by `outline` pixels in every direction, as one solid shape.
    Mask grown = m;
    for (int yy = 0; yy < m.h; ++yy)
        for (int xx = 0; xx < m.w; ++xx) {
            int best = 0;
            // Takes the strongest coverage in a square around the pixel, 5 x 5 for an outline of
            // 2. It reads the untouched mask, so growth does not feed on itself.
            for (int oy = -outline; oy <= outline; ++oy)
                for (int ox = -outline; ox <= outline; ++ox)
                    best = std::max(best, m.at(m.x0 + xx + ox, m.y0 + yy + oy));
            grown.a[yy * m.w + xx] = static_cast<std::uint8_t>(best);
        }
    // Shadow, rim and face go down in that order, each over the last; the shadow is the grown
    // shape moved right and down.
    if (shadow) layMask(img, grown, shadow, shadow, rim);
    layMask(img, grown, 0, 0, rim);
    layMask(img, m, 0, 0, colour);
}

}  // namespace Screens
