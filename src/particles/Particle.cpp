#include "particles/Particle.h"

ALLEGRO_BITMAP* Particle::particles = nullptr;

// Stub until the particles land.
Particle::Particle(int cell, int width, int height, double emitInterval, double startAlpha, double endAlpha,
                   double lifetime)
    : cell(cell), width(width), height(height), emitInterval(emitInterval), angularVelocity(0.0), angle(0.0),
      startAlpha(startAlpha), endAlpha(endAlpha), lifetime(lifetime), age(0.0) {}

Particle* Particle::clone() const {
    return new Particle(cell, width, height, emitInterval, startAlpha, endAlpha, lifetime);
}

void Particle::update(double) {}

void Particle::render(double) {}

bool Particle::isDead() const { return age >= lifetime; }
