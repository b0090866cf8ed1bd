// The darkness overlay: clear around the middle of the view, where the heroes
// are, deepening smoothly to near black at the edges and corners.
#include <algorithm>
#include <cmath>

#include "Pictures.h"

namespace Screens {

namespace {

constexpr int kWidth = 640, kHeight = 360;  // stretched twice over the 1280 x 720 screen
constexpr double kClearRadius = 0.30;       // of the half-diagonal-normalised distance
constexpr double kEdgeRadius = 1.25;        // where the corners are reached
constexpr double kDarkest = 235;            // alpha in the very corners

}  // namespace

Image makeDarkness() {
    Image img(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            // Elliptical distance from the centre: 1 at the middle of each edge.
            const double dx = (x + 0.5 - kWidth / 2.0) / (kWidth / 2.0);
            const double dy = (y + 0.5 - kHeight / 2.0) / (kHeight / 2.0);
            const double d = std::sqrt(dx * dx + dy * dy);
            double t = std::clamp((d - kClearRadius) / (kEdgeRadius - kClearRadius), 0.0, 1.0);
            t = t * t * (3 - 2 * t);  // smoothstep: no visible rim where it starts
            img.set(x, y, rgba(0, 0, 0, static_cast<int>(std::lround(kDarkest * t))));
        }
    return img;
}

}  // namespace Screens
