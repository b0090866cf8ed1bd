/*
 * Emits, moves and discards the specks of one effect. Each update advances two clocks, clones the
 * prototype when the emission clock passes its interval, hands the clone to launch for its place
 * and motion, then ages or deletes the live particles. Rendering only passes the camera on to
 * them. Copying, assigning and hashing go over the same state, live particles included.
 */
#include "particles/ParticleSystem.h"

#include "world/Entity.h"
#include "particles/Particle.h"
#include "world/Random.h"
#include "world/StateHash.h"

namespace {
// Converging specks start this far out from the spawn point.
constexpr double kConvergeRadius = 64.0;
// Falling specks start this far above the spawn point.
constexpr double kFallHeight = 32.0;
// In radians per unit of dt, as Particle::update adds dt times this to the angle.
constexpr double kSpin = 2.5;
// Random components: r % span - span / 2.
constexpr int kDirectionSpan = 100;
constexpr int kJitterSpan = 40;

// (r % span - span / 2), the second coordinate drawn first.
Vector2D randomPair(Random& random, int span) {
    // Two statements fix the order of the draws; as constructor arguments they could be evaluated
    // either way round. For a non-negative draw, a span of 100 gives -50 to 49.
    const double b = random.draw() % span - span / 2;
    const double a = random.draw() % span - span / 2;
    return Vector2D(a, b);
}

// Screen y grows downwards, so up is negative.
const Vector2D kUp(0.0, -1.0);
const Vector2D kDown(0.0, 1.0);
}  // namespace

ParticleSystem::ParticleSystem(Particle* prototype, GeneratorType type, Vector2D origin, double speed,
                               double acceleration, double duration)
    : type(type),
      elapsed(0.0),
      duration(duration),
      emitTimer(0.0),
      followed(nullptr),
      origin(origin),
      speed(speed),
      acceleration(acceleration),
      prototype(prototype) {}

// The entity is read at once for the starting origin, so it must not be null here.
ParticleSystem::ParticleSystem(Particle* prototype, GeneratorType type, Entity* followed, double speed,
                               double acceleration, double duration)
    : ParticleSystem(prototype, type, followed->position, speed, acceleration, duration) {
    this->followed = followed;
}

ParticleSystem::~ParticleSystem() {
    for (Particle* p : liveParticles) delete p;
    delete prototype;
}

void ParticleSystem::launch(Particle* p, const Vector2D& spawn, Random& random) const {
    Vector2D d;
    switch (type) {
        case BURST:
            d = randomPair(random, kDirectionSpan).normalize();
            p->position = spawn;
            p->angularVelocity = kSpin;
            break;
        case CONVERGE: {
            const Vector2D r = randomPair(random, kDirectionSpan).normalize();
            // With r = (1, 0) the speck starts 64 to the right and d = (-1, 0) sends it back
            // through the spawn point.
            p->position = spawn.add(r.mult(kConvergeRadius));
            d = r.mult(-1.0);
            p->angularVelocity = kSpin;
            break;
        }
        case RISE_SPINNING:
            p->position = spawn.add(randomPair(random, kJitterSpan));
            d = kUp;
            p->angularVelocity = kSpin;
            break;
        case RISE:
            p->position = spawn.add(randomPair(random, kJitterSpan));
            d = kUp;
            p->angularVelocity = 0.0;
            // Overrides the random angle the clone was built with; without spin, the speck then
            // keeps the unturned picture.
            p->angle = 0.0;
            break;
        case FALL:
            p->position = spawn.add(randomPair(random, kJitterSpan)).add(Vector2D(0.0, -kFallHeight));
            d = kDown;
            p->angularVelocity = 0.0;
            p->angle = 0.0;
            break;
    }
    // Both share the direction d, so a negative acceleration brakes along the same line.
    p->velocity = d.mult(speed);
    p->acceleration = d.mult(acceleration);
}

void ParticleSystem::update(double dt, Random& random) {
    elapsed += dt;
    emitTimer += dt;
    // At most one particle a call: a short interval does not catch up.
    if (emitTimer > prototype->emitInterval && elapsed < duration) {
        // Subtracting keeps the remainder: a timer of 0.125 with an interval of 0.1 leaves 0.025
        // towards the next particle.
        emitTimer -= prototype->emitInterval;
        Particle* p = prototype->clone(random);
        const Vector2D spawn = followed ? followed->position : origin;
        p->origin = spawn;
        launch(p, spawn, random);
        liveParticles.push_back(p);
    }
    if (elapsed > duration) elapsed = duration;

    // A particle that reached its lifetime was drawn once more; it goes now.
    auto it = liveParticles.begin();
    // Death is tested before the move, and erase yields the next element, so the order of emission
    // is kept. A particle launched above gets its first move here, in the same call.
    while (it != liveParticles.end()) {
        if ((*it)->isDead()) {
            delete *it;
            it = liveParticles.erase(it);
        } else {
            (*it)->update(dt);
            ++it;
        }
    }
}

void ParticleSystem::render(const Camera& camera) {
    for (Particle* p : liveParticles) p->render(camera);
}

// An empty list alone is not enough: before the first emission nothing is live yet.
bool ParticleSystem::isDead() const { return elapsed >= duration && liveParticles.empty(); }

ParticleSystem* ParticleSystem::clone() const {
    // The copy constructor keeps angle and age as they are, whereas Particle::clone would draw
    // from the generator and start afresh.
    ParticleSystem* copy = new ParticleSystem(new Particle(*prototype), type, origin, speed, acceleration, duration);
    copy->elapsed = elapsed;
    copy->emitTimer = emitTimer;
    copy->followed = followed;
    copy->liveParticles.reserve(liveParticles.size());
    for (const Particle* p : liveParticles) copy->liveParticles.push_back(new Particle(*p));
    return copy;
}

void ParticleSystem::assign(const ParticleSystem& other) {
    type = other.type;
    elapsed = other.elapsed;
    duration = other.duration;
    emitTimer = other.emitTimer;
    followed = other.followed;
    origin = other.origin;
    speed = other.speed;
    acceleration = other.acceleration;
    *prototype = *other.prototype;
    // Existing particles are overwritten in place and only the difference is freed or allocated:
    // with 5 here and 3 there, two are deleted and three overwritten.
    while (liveParticles.size() > other.liveParticles.size()) {
        delete liveParticles.back();
        liveParticles.pop_back();
    }
    for (std::size_t i = 0; i < other.liveParticles.size(); ++i) {
        if (i < liveParticles.size()) *liveParticles[i] = *other.liveParticles[i];
        else liveParticles.push_back(new Particle(*other.liveParticles[i]));
    }
}

// A field added to the class belongs here as well as in clone and assign, or copies and hashes
// stop agreeing.
void ParticleSystem::hashInto(StateHash& hash) const {
    hash.add(static_cast<int>(type));
    hash.add(elapsed);
    hash.add(duration);
    hash.add(emitTimer);
    hash.addLink(followed);
    hash.add(origin);
    hash.add(speed);
    hash.add(acceleration);
    prototype->hashInto(hash);
    hash.add(static_cast<int>(liveParticles.size()));
    for (const Particle* p : liveParticles) {
        hash.makeRoom();
        p->hashInto(hash);
    }
}
