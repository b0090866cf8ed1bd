#pragma once

#include <allegro5/allegro.h>
#include <allegro5/allegro_audio.h>

#include "monsters/Monster.h"

// Floats through the maze's inner walls; only the outer ring holds it.
class Ghost : public Monster {
public:
    static ALLEGRO_BITMAP* ghost;
    static ALLEGRO_SAMPLE* sound;

    Ghost();
    Entity* clone() const override { return new Ghost(*this); }
    void assign(const Entity& same, const EntityLinks& links) override { assignKind(*this, same, links); }
    void render(const Camera& camera) override;
    ParticleSystem* getDeathParticles(Random& random) override;
    void playSound() override;
    // Only the cells of the map's outer ring are solid to a ghost; the map is not read.
    BoundingBox hasMapCollision(Map* map) override;
};
