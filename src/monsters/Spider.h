/*
 * Declares a kind that replaces Monster's artificialIntelligence but still builds on its protected
 * helpers for deciding, sighting and moving.
 */
#pragma once

#include <allegro5/allegro.h>
#include <allegro5/allegro_audio.h>

#include "monsters/Monster.h"

// Fast and frail; scuttles along the axes and turns at walls.
class Spider : public Monster {
public:
    static ALLEGRO_BITMAP* spider;
    static ALLEGRO_SAMPLE* sound;

    Spider();
    Entity* clone() const override { return new Spider(*this); }
    void assign(const Entity& same, const EntityLinks& links) override { assignKind(*this, same, links); }
    void render(const Camera& camera) override;
    ParticleSystem* getDeathParticles(Random& random) override;
    void playSound() override;
    // Called by Monster::update once per tick, after speed is set and before contact is tested.
    void artificialIntelligence(double dt, Map* map, const EntityList& entities) override;
};
