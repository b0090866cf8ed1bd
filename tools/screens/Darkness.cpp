// The darkness overlay: the middle half of the view untouched, where the heroes
// and what comes at them are seen, falling off gently toward the edges, with the
// corners kept deep so the HUD's white text stands out over any maze, and a dark
// plate under the clock so its white digits read over the brightest walls.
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
// The clock's plate, in overlay pixels: a rounded box around the digits the game draws
// centred at the top (screen y 20 to 64), soft at its rim, dark enough for white digits
// over the brightest wall yet light enough that a monster coming from above still shows.
constexpr double kPlateX = 320, kPlateY = 21;
constexpr double kPlateHalfW = 40, kPlateHalfH = 17, kPlateCorner = 8;
constexpr double kPlateSoft = 5;
constexpr double kPlateAlpha = 160;

// 0 before the start, 1 after start + width, smooth in between: no visible rim.
double smooth(double value, double start, double width) {
    const double t = std::clamp((value - start) / width, 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

// How far outside the plate's rounded box a point lies (0 inside).
double outsidePlate(double x, double y) {
    const double qx = std::max(std::abs(x - kPlateX) - (kPlateHalfW - kPlateCorner), 0.0);
    const double qy = std::max(std::abs(y - kPlateY) - (kPlateHalfH - kPlateCorner), 0.0);
    return std::max(std::sqrt(qx * qx + qy * qy) - kPlateCorner, 0.0);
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
            const double plate = 1.0 - smooth(outsidePlate(x + 0.5, y + 0.5), 0.0, kPlateSoft);
            const double alpha = std::max(kDarkest * std::max(edge, corner), kPlateAlpha * plate);
            img.set(x, y, rgba(0, 0, 0, static_cast<int>(std::lround(alpha))));
        }
    return img;
}

}  // namespace Screens
