#pragma once

#include <string>
#include <vector>

#include "Desktop.h"

struct ALLEGRO_BITMAP;

// Straight-alpha pixels to look for on a screenshot: one of the game's own pictures,
// or a text drawn here with the game's font, so that a screen is recognised by what
// it must show rather than by a stored screenshot.
class Picture {
public:
    struct Rgba {
        int r, g, b, a;
    };

    // A picture under resources/, or the part (x, y, w, h) of it.
    static Picture file(const std::string& path);
    static Picture part(const std::string& path, int x, int y, int w, int h);
    // `text` drawn with the game's font at `size` in `colour` on a clear background.
    static Picture text(const std::string& text, int size, Screenshot::Rgb colour);

    bool ok() const { return w > 0; }
    int width() const { return w; }
    int height() const { return h; }
    Rgba at(int x, int y) const { return pixels[static_cast<size_t>(y) * w + x]; }

    // Share of the picture's opaque pixels (taken every `step` pixels) that the
    // screenshot shows, with its top-left corner at (x, y), mirrored if `flip`.
    double shownAt(const Screenshot& shot, int x, int y, bool flip = false, int step = 1,
                   int tolerance = 48) const;
    // Like shownAt for a text: its opaque pixels are in its colour and its clear pixels
    // are not, so "88" is not taken for "89". Tries a couple of pixels around (x, y).
    double textAt(const Screenshot& shot, int x, int y) const;

private:
    // The w x h pixels of `bitmap` from (x, y).
    static Picture copied(ALLEGRO_BITMAP* bitmap, int x, int y, int w, int h);

    int w = 0;
    int h = 0;
    std::vector<Rgba> pixels;
};

// Where a picture is best shown within a screen rectangle (its top-left corner), and how well.
struct Found {
    int x = 0;
    int y = 0;
    double share = 0.0;
};
Found findPicture(const Screenshot& shot, const Picture& picture, int x0, int y0, int x1, int y1, bool flip);
