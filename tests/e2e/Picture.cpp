/*
 * Turns image files and rendered text into plain arrays of straight-alpha pixels, then measures
 * how well such an array matches a place on a screenshot. Loading and drawing use temporary
 * bitmaps that are destroyed once copied() has read them, so a Picture holds no Allegro object.
 * One that could not be made stays empty, scores 0.0 in both measures and is never found.
 * findPicture() sifts positions with a few probe pixels and leaves the full count to shownAt().
 */
#include "Picture.h"

#include <allegro5/allegro.h>
#include <allegro5/allegro_font.h>
#include <allegro5/allegro_ttf.h>

#include <cstdlib>

#include "engine/Assets.h"
#include "support/Canvas.h"

namespace {

// Each channel is held to the tolerance separately and alpha is ignored: with 48, a red of 200
// accepts 152 to 248.
bool near(const Screenshot::Rgb& s, const Picture::Rgba& p, int tolerance) {
    return std::abs(s.r - p.r) <= tolerance && std::abs(s.g - p.g) <= tolerance && std::abs(s.b - p.b) <= tolerance;
}

}  // namespace

Picture Picture::copied(ALLEGRO_BITMAP* bitmap, int x, int y, int w, int h) {
    Picture picture;
    picture.w = w;
    picture.h = h;
    picture.pixels.resize(static_cast<size_t>(w) * h);
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            unsigned char r, g, b, a;
            al_unmap_rgba(al_get_pixel(bitmap, x + i, y + j), &r, &g, &b, &a);
            picture.pixels[static_cast<size_t>(j) * w + i] = Rgba{r, g, b, a};
        }
    return picture;
}

// The -1 sizes make part() take the loaded bitmap's full width and height.
Picture Picture::file(const std::string& path) { return part(path, 0, 0, -1, -1); }

Picture Picture::part(const std::string& path, int x, int y, int w, int h) {
    // These flags are Allegro state that outlasts the call, so they are put back before the
    // failure return too. Without premultiplying, the colours stay as Rgba expects them.
    const int flags = al_get_new_bitmap_flags();
    al_set_new_bitmap_flags(ALLEGRO_MEMORY_BITMAP | ALLEGRO_NO_PREMULTIPLIED_ALPHA);
    ALLEGRO_BITMAP* bitmap = al_load_bitmap((std::string(PROJECT_ROOT "/") + path).c_str());
    al_set_new_bitmap_flags(flags);
    if (!bitmap) return Picture();
    if (w < 0) w = al_get_bitmap_width(bitmap);
    if (h < 0) h = al_get_bitmap_height(bitmap);
    const Picture picture = copied(bitmap, x, y, w, h);
    al_destroy_bitmap(bitmap);
    return picture;
}

Picture Picture::text(const std::string& text, int size, Screenshot::Rgb colour) {
    ALLEGRO_FONT* font = al_load_ttf_font((std::string(PROJECT_ROOT "/") + Assets::kFontPath).c_str(), size, 0);
    if (!font) return Picture();
    const int w = al_get_text_width(font, text.c_str());
    const int h = al_get_font_line_height(font);
    ALLEGRO_BITMAP* bitmap = Canvas::memoryBitmap(w, h);
    ALLEGRO_BITMAP* target = al_get_target_bitmap();
    al_set_target_bitmap(bitmap);
    // Starting fully clear lets alpha alone tell glyph from background, which textAt() relies on.
    al_clear_to_color(al_map_rgba(0, 0, 0, 0));
    al_draw_text(font, al_map_rgb(colour.r, colour.g, colour.b), 0, 0, ALLEGRO_ALIGN_LEFT, text.c_str());
    al_set_target_bitmap(target);
    Picture picture = copied(bitmap, 0, 0, w, h);
    // Only the glyphs' coverage counts: their edges carry the text colour at any alpha.
    for (Rgba& p : picture.pixels) p = Rgba{colour.r, colour.g, colour.b, p.a};
    al_destroy_bitmap(bitmap);
    al_destroy_font(font);
    return picture;
}

double Picture::shownAt(const Screenshot& shot, int x, int y, bool flip, int step, int tolerance) const {
    long shown = 0, all = 0;
    for (int j = 0; j < h; j += step)
        for (int i = 0; i < w; i += step) {
            const Rgba p = at(flip ? w - 1 - i : i, j);
            // A see-through pixel is blended with whatever lies behind it, so its colour on the
            // screen cannot be foretold.
            if (p.a < 255) continue;
            ++all;
            shown += near(shot.at(x + i, y + j), p, tolerance);
        }
    return all ? static_cast<double>(shown) / all : 0.0;
}

double Picture::textAt(const Screenshot& shot, int x, int y) const {
    double best = 0.0;
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) {
            long right = 0, all = 0;
            for (int j = 0; j < h; ++j)
                for (int i = 0; i < w; ++i) {
                    const Rgba p = at(i, j);
                    // Half-covered glyph edges count neither way.
                    if (p.a != 255 && p.a != 0) continue;
                    ++all;
                    // An opaque pixel is right when it matches, a clear one when it does not.
                    // White text sought on a plain white area thus scores only its opaque share,
                    // say 300 of 1000 pixels, 0.3.
                    right += near(shot.at(x + dx + i, y + dy + j), p, 60) == (p.a == 255);
                }
            if (all && static_cast<double>(right) / all > best) best = static_cast<double>(right) / all;
        }
    return best;
}

Found findPicture(const Screenshot& shot, const Picture& picture, int x0, int y0, int x1, int y1, bool flip) {
    // A few opaque pixels spread over the picture sort out most places cheaply.
    std::vector<std::pair<int, int>> probes;
    // Probes are kept as offsets on the screen, so a flipped picture needs its column mirrored
    // again at each lookup.
    for (int j = 0; j < picture.height(); j += 5)
        for (int i = 0; i < picture.width(); i += 5)
            if (picture.at(flip ? picture.width() - 1 - i : i, j).a == 255) probes.emplace_back(i, j);
    Found best;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            int hits = 0;
            for (const auto& p : probes) {
                const Picture::Rgba c = picture.at(flip ? picture.width() - 1 - p.first : p.first, p.second);
                hits += near(shot.at(x + p.first, y + p.second), c, 48);
            }
            // At least 60% of the probes must hit: of 10 probes, 6 pass and 5 do not.
            if (probes.empty() || hits * 10 < static_cast<int>(probes.size()) * 6) continue;
            const double share = picture.shownAt(shot, x, y, flip);
            // On a tie the first place wins, topmost and then leftmost.
            if (share > best.share) best = Found{x, y, share};
        }
    return best;
}
