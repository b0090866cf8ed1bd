#include "particles/ParticleSystem.h"

#include "heroes/Entity.h"
#include "particles/Particle.h"

// Stub until the particles land.
ParticleSystem::ParticleSystem(Particle* prototype, GeneratorType type, Vector2D origin, double speed,
                               double acceleration, double duration)
    : type(type), elapsed(0.0), duration(duration), emitTimer(0.0), followed(nullptr), origin(origin),
      speed(speed), acceleration(acceleration), prototype(prototype) {}

ParticleSystem::ParticleSystem(Particle* prototype, GeneratorType type, Entity* followed, double speed,
                               double acceleration, double duration)
    : ParticleSystem(prototype, type, followed->position, speed, acceleration, duration) {
    this->followed = followed;
}

ParticleSystem::~ParticleSystem() {
    for (Particle* p : liveParticles) delete p;
    delete prototype;
}

void ParticleSystem::update(double dt) { elapsed += dt; }

void ParticleSystem::render(double) {}

bool ParticleSystem::isDead() const { return elapsed >= duration && liveParticles.empty(); }
