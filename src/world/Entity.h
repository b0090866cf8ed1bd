#pragma once

#include <vector>

#include "world/Orientation.h"
#include "world/SoundCue.h"
#include "world/BoundingBox.h"
#include "world/StateHash.h"
#include "world/Vector2D.h"

class Camera;
class Entity;
class EntityLinks;
class Map;
class ParticleSystem;
class Random;

// The match's list of everything in the maze, in order: heroes first,
// then monsters, items and attacks. Updates read it and never change it.
using EntityList = std::vector<Entity*>;

// Base of every object in the maze: heroes, monsters, items and attacks.
class Entity {
public:
    // Category codes held in `type`.
    static constexpr int kHero = 0;
    static constexpr int kMonster = 1;
    static constexpr int kItem = 2;
    static constexpr int kAttack = 3;
    static constexpr int kSize = 48;

    int type = kHero;
    // Given by the match as the thing enters it, rising along the list: a copy finds
    // the same thing in another state of the game by it. Not part of the game's state.
    // Beside the type, where a copy reads both first.
    int spawnId = 0;
    Orientation orientation = UP;
    // Allegro draw flags: 0 as stored, ALLEGRO_FLIP_HORIZONTAL mirrored.
    int flip = 0;
    // Centre, world pixels.
    Vector2D position;
    Vector2D direction;
    int width = kSize;
    int height = kSize;
    // The sounds it made during the current step, in order; the match takes them.
    std::vector<SoundCue> sounds;

    Entity() = default;
    Entity(const Entity&) = default;
    // Every field but the sounds: they are what a step made, taken by the match at its
    // end, and no part of the state a copied game takes.
    Entity& operator=(const Entity& other) {
        type = other.type;
        spawnId = other.spawnId;
        orientation = other.orientation;
        flip = other.flip;
        position = other.position;
        direction = other.direction;
        width = other.width;
        height = other.height;
        return *this;
    }
    virtual ~Entity() {}
    // A copy for a copied game; what it points at is linked to the copies afterwards.
    virtual Entity* clone() const = 0;
    // Takes every field of `same`, an entity of this very class, into this one, what
    // it points at turned to their copies: a game copied into one of the same shape.
    virtual void assign(const Entity& same, const EntityLinks& links) = 0;
    // Points what it refers to at their copies.
    virtual void relink(const EntityLinks&) {}
    // Every field of its state, for the game's digest. Here, where every kind's own
    // digest can take it in without a call.
    virtual void hashInto(StateHash& hash) const {
        hash.add(type, static_cast<int>(orientation));
        hash.add(flip, width);
        hash.add(height);
        hash.add(position);
        hash.add(direction);
    }
    // The first wall cell the entity's map box overlaps, or the all-zero box.
    virtual BoundingBox hasMapCollision(Map* map);
    virtual void collisionWith(Entity* other) = 0;
    virtual void update(double dt, Map* map, const EntityList& entities) = 0;
    virtual void render(const Camera& camera) = 0;
    virtual bool isDead() { return false; }
    // A new particle effect where the entity died, owned by the caller; or null.
    virtual ParticleSystem* getDeathParticles(Random&) { return nullptr; }

    // The first entity of the list whose box overlaps this one's (itself included), or null.
    Entity* hasEntityCollision(const EntityList& entities) const;
    // The first of the heroes leading the list whose box overlaps this one's, or null.
    // Monsters and items react to a hero's touch only, and the heroes always lead the
    // list, so this reports what the whole-list test would, without walking the list.
    Entity* heroTouching(const EntityList& entities) const;
    // width x height around the centre, corner truncated toward zero.
    BoundingBox entityBox() const { return boxAround(width / 2, height / 2, width, height); }
    // Notes a sound of the kind's shared sample, loaded from path when first played.
    void makeSound(ALLEGRO_SAMPLE*& sample, const char* path) { sounds.push_back(SoundCue{&sample, path}); }

protected:
    // What a kind's assign does: every field of `same`, of the very same class, then
    // what it points at turned to their copies, without a second virtual call.
    template <class Kind>
    static void assignKind(Kind& kind, const Entity& same, const EntityLinks& links) {
        kind = static_cast<const Kind&>(same);
        kind.Kind::relink(links);
    }
    // (trunc(x - offsetX), trunc(y - offsetY), w, h): the shape of every collision box.
    BoundingBox boxAround(int offsetX, int offsetY, int w, int h) const {
        return BoundingBox(static_cast<int>(position.x - offsetX), static_cast<int>(position.y - offsetY), w, h);
    }
    // Visits the nine cells around the centre, row by row, and returns the first
    // wall cell that `box` overlaps, or the all-zero box.
    BoundingBox firstWallHit(const Map* map, const BoundingBox& box) const;
    // Where one coordinate of the centre goes to clear a wall [wallMin, wallMax) on
    // that axis: up to a pixel short of it, on the side the entity came from.
    static double pushedOut(double centre, int halfExtent, double wallMin, double wallMax, bool cameForward);
};
