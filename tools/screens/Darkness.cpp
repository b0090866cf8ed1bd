// The darkness overlay: the middle half of the view untouched, where the heroes
// and what comes at them are seen, falling off gently toward the edges, with the
// corners kept deep so the HUD's white text stands out over any maze. The clock
// has a crisp plate of its own, which the game draws.
#include <algorithm>
#include <cmath>

#include "Pictures.h"

namespace Screens {

namespace {

constexpr int kWidth = 640, kHeight = 360;  // stretched twice over the 1280 x 720 screen
// Elliptical distance (1 at the middle of each edge) where the fall-off starts and ends.
constexpr double kClearRadius = 0.80;
constexpr double kEdgeRadius = 1.15;
// Where the corner shade starts and how wide it takes to deepen, per axis, in the
// same half-size units: it reaches full depth under the HUD's name and gold.
constexpr double kCornerX = 0.55, kCornerWidthX = 0.25;
constexpr double kCornerY = 0.45, kCornerWidthY = 0.20;
constexpr double kDarkest = 235;  // alpha at its deepest: never quite black
// 0 before the start, 1 after start + width, smooth in between: no visible rim.
double smooth(double value, double start, double width) {
    const double t = std::clamp((value - start) / width, 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

}  // namespace

Image makeDarkness() {
    Image img(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const double dx = (x + 0.5 - kWidth / 2.0) / (kWidth / 2.0);
            const double dy = (y + 0.5 - kHeight / 2.0) / (kHeight / 2.0);
            const double edge = smooth(std::sqrt(dx * dx + dy * dy), kClearRadius, kEdgeRadius - kClearRadius);
            const double corner = smooth(std::abs(dx), kCornerX, kCornerWidthX) *
                                  smooth(std::abs(dy), kCornerY, kCornerWidthY);
            const double alpha = kDarkest * std::max(edge, corner);
            img.set(x, y, rgba(0, 0, 0, static_cast<int>(std::lround(alpha))));
        }
    return img;
}

}  // namespace Screens
