/*
 * Keeps a picture as one row-by-row array of straight-alpha colours and draws on it with plain
 * arithmetic. Filling and framing overwrite pixels, while lines, discs and pastes all go through
 * blend. Coordinates outside the picture are dropped on writing and read as transparent, so shapes
 * may hang over the edges. Allegro comes in only to load and save files, where rows are copied to
 * and from a locked bitmap with the same byte order as Rgba.
 */
#include "Image.h"

#include <allegro5/allegro.h>
#include <allegro5/allegro_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Palette.h"

namespace Screens {

// An unknown key ends the whole program with status 1, so callers never get a fallback colour.
Rgba ink(char key) {
    const Art::PaletteColour* c = Art::findColour(key);
    if (!c) {
        std::fprintf(stderr, "unknown palette key '%c'\n", key);
        std::exit(1);
    }
    return Rgba{c->r, c->g, c->b, 255};
}

Rgba rgba(int r, int g, int b, int a) {
    auto clamp = [](int v) { return static_cast<std::uint8_t>(std::clamp(v, 0, 255)); };
    return Rgba{clamp(r), clamp(g), clamp(b), clamp(a)};
}

Rgba withAlpha(Rgba c, int a) {
    c.a = static_cast<std::uint8_t>(std::clamp(a, 0, 255));
    return c;
}

// Alpha is mixed like the colours, and rgba clamps the results when t lies outside 0 to 1.
Rgba mix(Rgba a, Rgba b, double t) {
    auto m = [t](int x, int y) { return static_cast<int>(std::lround(x + (y - x) * t)); };
    return rgba(m(a.r, b.r), m(a.g, b.g), m(a.b, b.b), m(a.a, b.a));
}

Image::Image(int width, int height) : w(width), h(height), px(width * height) {}

Rgba Image::get(int x, int y) const { return inside(x, y) ? px[y * w + x] : Rgba{}; }

void Image::set(int x, int y, Rgba c) {
    if (inside(x, y)) px[y * w + x] = c;
}

void Image::blend(int x, int y, Rgba c) {
    if (!inside(x, y) || c.a == 0) return;
    Rgba& d = px[y * w + x];
    // The empty-destination case also keeps the divisor below above zero.
    if (c.a == 255 || d.a == 0) {
        d = c;
        return;
    }
    // Whole-number source-over, so results never depend on float rounding.
    const int sa = c.a, da = d.a * (255 - sa);
    // Half-opaque white (alpha 128) over opaque black gives 128 * 255 + 255 * 127 = 65025, so the
    // alpha stays 255 and each channel becomes 128.
    const int outA255 = sa * 255 + da;  // alpha scaled by 255
    auto channel = [&](int s, int dc) {
        return static_cast<std::uint8_t>((s * sa * 255 + dc * da + outA255 / 2) / outA255);
    };
    d = Rgba{channel(c.r, d.r), channel(c.g, d.g), channel(c.b, d.b),
             static_cast<std::uint8_t>((outA255 + 127) / 255)};
}

void Image::fill(int x0, int y0, int x1, int y1, Rgba c) {
    for (int y = std::max(0, y0); y < std::min(h, y1); ++y)
        for (int x = std::max(0, x0); x < std::min(w, x1); ++x) px[y * w + x] = c;
}

void Image::fillBlend(int x0, int y0, int x1, int y1, Rgba c) {
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) blend(x, y, c);
}

void Image::frame(int x0, int y0, int x1, int y1, Rgba c) {
    for (int x = x0; x < x1; ++x) {
        set(x, y0, c);
        set(x, y1 - 1, c);
    }
    for (int y = y0; y < y1; ++y) {
        set(x0, y, c);
        set(x1 - 1, y, c);
    }
}

// Bresenham's walk with both ends included; dy is kept negative so one error term serves both
// axes. Each pixel is blended once, so a translucent line stays even.
void Image::line(int x0, int y0, int x1, int y1, Rgba c) {
    const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        blend(x0, y0, c);
        if (x0 == x1 && y0 == y1) break;
        const int e2 = 2 * err;
        if (e2 >= dy) { err += dy; x0 += sx; }
        if (e2 <= dx) { err += dx; y0 += sy; }
    }
}

void Image::disc(double cx, double cy, double radius, Rgba c) {
    for (int y = static_cast<int>(cy - radius) - 1; y <= cy + radius + 1; ++y)
        for (int x = static_cast<int>(cx - radius) - 1; x <= cx + radius + 1; ++x) {
            // Pixels are tested at their centres: radius 1 around (2, 2) fills the 2 x 2 block
            // from (1, 1).
            const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
            if (dx * dx + dy * dy <= radius * radius) blend(x, y, c);
        }
}

void Image::paste(const Image& src, int sx, int sy, int sw, int sh, int dx, int dy, int scale,
                  bool mirror) {
    for (int y = 0; y < sh * scale; ++y)
        for (int x = 0; x < sw * scale; ++x) {
            // Whole division repeats each source pixel scale times. Mirroring stays within the
            // source cell: with sw 48 and scale 2, columns 0 and 1 both read 47.
            const int u = mirror ? sw - 1 - x / scale : x / scale;
            blend(dx + x, dy + y, src.get(sx + u, sy + y / scale));
        }
}

Image Image::mirrored() const {
    Image out(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) out.px[y * w + x] = px[y * w + (w - 1 - x)];
    return out;
}

bool Image::load(const std::string& path) {
    const int oldFlags = al_get_new_bitmap_flags();
    // Straight alpha must be asked for, since Allegro premultiplies by default. The flags are
    // shared state, so they are put back before any return.
    al_set_new_bitmap_flags(ALLEGRO_MEMORY_BITMAP | ALLEGRO_NO_PREMULTIPLIED_ALPHA);
    ALLEGRO_BITMAP* bmp = al_load_bitmap(path.c_str());
    al_set_new_bitmap_flags(oldFlags);
    if (!bmp) return false;
    *this = Image(al_get_bitmap_width(bmp), al_get_bitmap_height(bmp));
    ALLEGRO_LOCKED_REGION* lr =
        al_lock_bitmap(bmp, ALLEGRO_PIXEL_FORMAT_ABGR_8888_LE, ALLEGRO_LOCK_READONLY);
    for (int y = 0; y < h; ++y) {
        // Rows are stepped by the pitch, which can differ from w * 4 and may be negative.
        const auto* row = static_cast<const std::uint8_t*>(lr->data) + y * lr->pitch;
        std::memcpy(&px[y * w], row, w * 4);
    }
    al_unlock_bitmap(bmp);
    al_destroy_bitmap(bmp);
    return true;
}

bool Image::save(const std::string& path) const {
    const int oldFlags = al_get_new_bitmap_flags();
    al_set_new_bitmap_flags(ALLEGRO_MEMORY_BITMAP | ALLEGRO_NO_PREMULTIPLIED_ALPHA);
    ALLEGRO_BITMAP* bmp = al_create_bitmap(w, h);
    al_set_new_bitmap_flags(oldFlags);
    if (!bmp) return false;
    ALLEGRO_LOCKED_REGION* lr =
        al_lock_bitmap(bmp, ALLEGRO_PIXEL_FORMAT_ABGR_8888_LE, ALLEGRO_LOCK_WRITEONLY);
    for (int y = 0; y < h; ++y) {
        auto* row = static_cast<std::uint8_t*>(lr->data) + y * lr->pitch;
        std::memcpy(row, &px[y * w], w * 4);
        // Fully clear pixels are stored as transparent black, whatever was under them.
        for (int x = 0; x < w; ++x)
            if (row[x * 4 + 3] == 0) std::memset(row + x * 4, 0, 4);
    }
    al_unlock_bitmap(bmp);
    const bool ok = al_save_bitmap(path.c_str(), bmp);
    al_destroy_bitmap(bmp);
    return ok;
}

}  // namespace Screens
