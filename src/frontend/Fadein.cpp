#include "frontend/Fadein.h"

namespace {
constexpr double kOpaque = 255.0;
}  // namespace

Fadein::Fadein(ALLEGRO_COLOR color, double duration) : color(color), duration(duration), elapsed(0.0) {}

void Fadein::update(double dt) {
    elapsed += dt;
    if (elapsed > duration) elapsed = duration;
}

bool Fadein::isFinished() { return elapsed == duration; }

double Fadein::progress(double remainder) const {
    double t = elapsed + remainder;
    if (t > duration) t = duration;
    return t / duration;
}

int Fadein::alpha(double remainder) const { return static_cast<int>((1.0 - progress(remainder)) * kOpaque); }

void Fadein::render(double remainder) { drawVeil(color, alpha(remainder)); }
