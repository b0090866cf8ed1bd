/*
 * Declares a kind that overrides the copying, drawing, burst and sound hooks and leaves movement
 * and decisions to Monster.
 */
#pragma once

#include <allegro5/allegro.h>
#include <allegro5/allegro_audio.h>

#include "monsters/Monster.h"

// The toughest chaser; only the Warrior's blade hurts it.
class Construct : public Monster {
public:
    static ALLEGRO_BITMAP* construct;
    static ALLEGRO_SAMPLE* sound;

    Construct();
    // The copy's target still points at the original's hero until relink replaces it.
    Entity* clone() const override { return new Construct(*this); }
    void assign(const Entity& same, const EntityLinks& links) override { assignKind(*this, same, links); }
    void render(const Camera& camera) override;
    ParticleSystem* getDeathParticles(Random& random) override;
    void playSound() override;
};
