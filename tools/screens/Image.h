// A plain RGBA picture in memory: the screens are drawn here pixel by pixel,
// so every run writes the very same bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Screens {

struct Rgba {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
};

// A palette key of the shared palette ('k', '3', 'y', ...), fully opaque.
Rgba ink(char key);
Rgba rgba(int r, int g, int b, int a = 255);
Rgba withAlpha(Rgba c, int a);
// Straight mix of two colours, t = 0 gives a, t = 1 gives b.
Rgba mix(Rgba a, Rgba b, double t);

class Image {
public:
    Image() = default;
    Image(int width, int height);

    int width() const { return w; }
    int height() const { return h; }
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h; }

    Rgba get(int x, int y) const;
    void set(int x, int y, Rgba c);
    // Source-over blending with straight alpha.
    void blend(int x, int y, Rgba c);

    void fill(int x0, int y0, int x1, int y1, Rgba c);        // [x0, x1) x [y0, y1), replaces
    void fillBlend(int x0, int y0, int x1, int y1, Rgba c);   // same, blended
    void clear(int x0, int y0, int x1, int y1) { fill(x0, y0, x1, y1, Rgba{}); }
    void frame(int x0, int y0, int x1, int y1, Rgba c);       // one-pixel rectangle outline
    void line(int x0, int y0, int x1, int y1, Rgba c);        // blended
    void disc(double cx, double cy, double radius, Rgba c);   // hard-edged, blended

    // Draws another picture blended over this one, scaled by a whole factor.
    void paste(const Image& src, int sx, int sy, int sw, int sh, int dx, int dy,
               int scale = 1, bool mirrored = false);
    void paste(const Image& src, int dx, int dy) {
        paste(src, 0, 0, src.w, src.h, dx, dy);
    }

    // A copy mirrored left to right.
    Image mirrored() const;

    bool load(const std::string& path);
    bool save(const std::string& path) const;

private:
    int w = 0, h = 0;
    std::vector<Rgba> px;
};

}  // namespace Screens
