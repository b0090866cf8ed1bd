#pragma once

#include <allegro5/allegro.h>

#include "world/Vector2D.h"

class Camera;
class Random;
class StateHash;

// One sprite speck of an effect, drawn from a cell of particles.png.
class Particle {
public:
    int cell;
    int width;
    int height;
    Vector2D origin;
    double emitInterval;
    Vector2D position;
    Vector2D velocity;
    Vector2D acceleration;
    double angularVelocity;
    double angle;
    double startAlpha;
    double endAlpha;
    double lifetime;
    double age;

    static ALLEGRO_BITMAP* particles;
    // The same cells an eighth of a turn on.
    static ALLEGRO_BITMAP* particlesTurned;

    // The angle is drawn from the game's generator.
    Particle(Random& random, int cell, int width, int height, double emitInterval, double startAlpha, double endAlpha,
             double lifetime);

    // A new particle from the same seven values: fresh angle, zero vectors, age 0.
    Particle* clone(Random& random) const;
    void hashInto(StateHash& hash) const;
    void update(double dt);
    // Doubled as every sprite, never turned by an odd angle: the angle picks the spark
    // as painted or an eighth of a turn on (a quarter turn of a spark is the same spark).
    void render(const Camera& camera);
    // True when the angle is nearer an odd eighth of a turn than an even one.
    bool showsTurned() const;
    bool isDead() const;
    // The draw alpha for the current age: the faded opacity truncated, its low 8 bits.
    int alphaByte() const;
};
