#pragma once

#include <allegro5/allegro.h>
#include <allegro5/allegro_audio.h>

#include "monsters/Monster.h"
#include "world/Vector2D.h"

// Charges along a row or column at a hero that lines up with it.
class Minotaur : public Monster {
public:
    static ALLEGRO_BITMAP* minotaur;
    static ALLEGRO_SAMPLE* sound;

    // The unit axis vector of the current charge; (0, 0) while stunned by a wall.
    Vector2D chargeDirection;

    Minotaur();
    Entity* clone() const override { return new Minotaur(*this); }
    void assign(const Entity& same, const EntityLinks& links) override { assignKind(*this, same, links); }
    void hashInto(StateHash& hash) const override;
    void render(const Camera& camera) override;
    ParticleSystem* getDeathParticles(Random& random) override;
    void playSound() override;
    void artificialIntelligence(double dt, Map* map, const EntityList& entities) override;
};
