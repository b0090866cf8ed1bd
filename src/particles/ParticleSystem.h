#pragma once

#include <vector>

#include "particles/GeneratorType.h"
#include "world/Vector2D.h"

class Camera;
class Entity;
class Particle;
class Random;
class StateHash;

// Clones its prototype at a fixed rate for a while, launches each clone by its
// generator type, and lives until the last clone has faded.
class ParticleSystem {
public:
    GeneratorType type;
    double elapsed;
    double duration;
    double emitTimer;
    // Not owned; must outlive the system. When set, new particles start at its position.
    Entity* followed;
    Vector2D origin;
    double speed;
    double acceleration;
    // Owned.
    Particle* prototype;
    // Owned, in emission order.
    std::vector<Particle*> liveParticles;

    ParticleSystem(Particle* prototype, GeneratorType type, Vector2D origin, double speed, double acceleration,
                   double duration);
    ParticleSystem(Particle* prototype, GeneratorType type, Entity* followed, double speed, double acceleration,
                   double duration);
    ~ParticleSystem();
    ParticleSystem(const ParticleSystem&) = delete;
    ParticleSystem& operator=(const ParticleSystem&) = delete;

    // A copy with particles of its own; the caller links `followed` to its copy.
    ParticleSystem* clone() const;
    void hashInto(StateHash& hash) const;
    // Emission draws from the game's generator.
    void update(double dt, Random& random);
    void render(const Camera& camera);
    bool isDead() const;

protected:
    // Places and launches a fresh clone from the spawn point by the generator type.
    void launch(Particle* p, const Vector2D& spawn, Random& random) const;
};
