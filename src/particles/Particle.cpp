#include "particles/Particle.h"

#include "world/Camera.h"
#include "engine/Assets.h"
#include "world/Random.h"
#include "world/StateHash.h"

ALLEGRO_BITMAP* Particle::particles = nullptr;
ALLEGRO_BITMAP* Particle::particlesTurned = nullptr;

namespace {
constexpr int kDegrees = 360;
// A whole turn as the effects have always used it, a little short of 2 pi.
constexpr double kTurn = 6.28;
constexpr double kOpaque = 255.0;
constexpr int kLowByte = 0xFF;
// Cells are drawn at twice their size.
constexpr float kScale = 2.0f;
// An eighth of a true turn: the pictures are a true eighth apart.
constexpr double kEighthTurn = 0.78539816339744831;
}  // namespace

Particle::Particle(Random& random, int cell, int width, int height, double emitInterval, double startAlpha,
                   double endAlpha, double lifetime)
    : cell(cell),
      width(width),
      height(height),
      emitInterval(emitInterval),
      angularVelocity(0.0),
      angle(static_cast<double>(random.draw() % kDegrees) / kDegrees * kTurn),
      startAlpha(startAlpha),
      endAlpha(endAlpha),
      lifetime(lifetime),
      age(0.0) {}

// Costs one draw from the generator, unlike the copy constructor, which keeps the angle, motion
// and age.
Particle* Particle::clone(Random& random) const {
    return new Particle(random, cell, width, height, emitInterval, startAlpha, endAlpha, lifetime);
}

void Particle::update(double dt) {
    // Semi-implicit Euler: the position moves with the velocity already updated.
    velocity = velocity.add(acceleration.mult(dt));
    position = position.add(velocity.mult(dt));
    age += dt;
    if (age > lifetime) age = lifetime;
    angle += dt * angularVelocity;
}

// The fade is linear in age: from 1 to 0 over a lifetime of 2, age 0.5 gives 0.75 * 255 = 191.25,
// so 191. The lifetime must not be zero.
int Particle::alphaByte() const {
    const double t = age / lifetime;
    const int opacity = static_cast<int>(((1.0 - t) * startAlpha + t * endAlpha) * kOpaque);
    // Past 255 the value wraps rather than saturates: an opacity of 382 becomes 126.
    return opacity & kLowByte;
}

bool Particle::showsTurned() const {
    const double eighths = angle / kEighthTurn + 0.5;
    const long nearest = static_cast<long>(eighths < 0 ? eighths - 1 : eighths);
    return nearest % 2 != 0;
}

void Particle::render(const Camera& camera) {
    ALLEGRO_BITMAP* picture = showsTurned() ? Assets::load(particlesTurned, "resources/graphics/particles-turned.png")
                                            : Assets::load(particles, "resources/graphics/particles.png");
    // Without the picture the speck is simply not drawn.
    if (!picture) return;
    const Vector2D s = camera.toScreen(position);
    // Centred on the position, as the turned drawing was about the cell's centre.
    const double left = s.x - kScale * (width / 2), top = s.y - kScale * (height / 2);
    al_draw_tinted_scaled_bitmap(picture, al_map_rgba(255, 255, 255, alphaByte()), 0, cell * height, width, height,
                                 left, top, kScale * width, kScale * height, 0);
}

bool Particle::isDead() const { return age >= lifetime; }

void Particle::hashInto(StateHash& hash) const {
    hash.add(cell);
    hash.add(width);
    hash.add(height);
    hash.add(origin);
    hash.add(emitInterval);
    hash.add(position);
    hash.add(velocity);
    hash.add(acceleration);
    hash.add(angularVelocity);
    hash.add(angle);
    hash.add(startAlpha);
    hash.add(endAlpha);
    hash.add(lifetime);
    hash.add(age);
}
