#pragma once

#include <allegro5/allegro.h>
#include <allegro5/allegro_audio.h>

#include "monsters/Monster.h"

// Flutters at random and never hunts; hurts only by flying into a hero.
class Bat : public Monster {
public:
    static ALLEGRO_BITMAP* bat;
    static ALLEGRO_SAMPLE* sound;

    Bat();
    Entity* clone() const override { return new Bat(*this); }
    void assign(const Entity& same, const EntityLinks& links) override { assignKind(*this, same, links); }
    void render(const Camera& camera) override;
    ParticleSystem* getDeathParticles(Random& random) override;
    void playSound() override;
    void artificialIntelligence(double dt, Map* map, const EntityList& entities) override;
};
