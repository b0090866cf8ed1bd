#include "frontend/Fadeout.h"

namespace {
constexpr double kOpaque = 255.0;
}  // namespace

Fadeout::Fadeout(ALLEGRO_COLOR color, double duration) : color(color), duration(duration), elapsed(0.0) {}

void Fadeout::update(double dt) {
    elapsed += dt;
    if (elapsed > duration) elapsed = duration;
}

bool Fadeout::isFinished() { return elapsed == duration; }

double Fadeout::progress(double remainder) const {
    double t = elapsed + remainder;
    if (t > duration) t = duration;
    return t / duration;
}

int Fadeout::alpha(double remainder) const { return static_cast<int>(progress(remainder) * kOpaque); }

void Fadeout::render(double remainder) { drawVeil(color, alpha(remainder)); }
