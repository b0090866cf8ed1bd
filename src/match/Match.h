#pragma once

#include <cstdint>
#include <vector>

#include "world/Entity.h"
#include "world/SoundCue.h"
#include "heroinput/StepInputs.h"
#include "replay/Replay.h"
#include "world/Map.h"

class EntityLinks;
class ParticleSystem;
class Player;

// The rules and the state of one game: the maze and its chance, the two heroes, the
// monsters and pick-ups, the effects and the 90-second clock. It is a value: it
// steps, copies (a copy put back gives the exact same future) and hashes. It draws
// nothing and plays nothing; a step leaves the sounds it made for whoever shows it.
//
// Ownership: the match owns both heroes (through `players`, whether or not they are
// still in the list), every other entity in `entities` and every particle system. A
// picked-up item belongs to its hero's slot.
class Match {
public:
    static constexpr double kStep = StepInputs::kSeconds;
    static constexpr double kGameSeconds = 90.0;
    // The clock ticks audibly from this whole second down to 0.
    static constexpr int kClockTickFrom = 5;
    static constexpr int kNoClockSecond = 60;
    static constexpr double kDeathPause = 2.0;
    static constexpr double kStartZone = 360.0;
    static constexpr int kMonsters = 40;
    static constexpr int kItems = 40;
    static constexpr int kGoldPieces = 100;

    Map map;
    EntityList entities;
    // Hero 1 and hero 2 as the players steer them; their address is what the heroes
    // get as the pair of players.
    Player* players[2] = {nullptr, nullptr};
    std::vector<ParticleSystem*> particleSystems;
    double timeLeft = kGameSeconds;
    int lastClockSecond = kNoClockSecond;
    // The game is decided; the pause after a death runs out in endTimer.
    bool ended = false;
    double endTimer = 0.0;
    // Steps run since the game started.
    int steps = 0;

    static ALLEGRO_SAMPLE* clockSound;
    static ALLEGRO_SAMPLE* deathSound;

    // A new game: the maze, the heroes' classes and every placement follow from the seed.
    explicit Match(unsigned seed);
    ~Match();
    Match(const Match& other);
    Match& operator=(const Match& other);

    // Takes a new thing into the game at the end of the list, owned from then on, with
    // the next spawn id (a thing pushed onto the list by hand copies as well, only
    // less cheaply).
    void add(Entity* thing);
    // One step: the inputs reach the heroes in their order, then everything moves.
    void step(const StepInputs& inputs);
    // The sounds the last step made, in order.
    const std::vector<SoundCue>& sounds() const { return stepSounds; }
    // The last step decided the game.
    bool endedThisStep() const { return justEnded; }
    // The pause after the end is over: the game can be left for the result.
    bool finished() const { return pauseOver; }
    // How the game stands now, as a replay's end records it.
    Replay::End result(Replay::Ending how) const;
    // The way it ended, once ended.
    Replay::Ending ending() const;
    // A digest of the whole state: every field of everything, the map, the generator, the clock.
    std::uint64_t hash() const;

    // The class the hero was made as (Player::kWarrior ...), whatever gear made of it since.
    static int classCode(const Player* hero);
    // The classes the two heroes of a game made from this seed get.
    static void heroClassesFor(unsigned seed, int classes[2]);

private:
    void selectPlayers();
    void selectMonsters();
    void selectItems();
    // Takes every monster and pick-up within reach of either hero out of the game.
    void clearStartZone();
    // One input reaches a hero.
    void give(int hero, InputEvent event);
    void endGame();
    // min .. max inclusive from one draw.
    int numRand(int min, int max);
    static void drawClasses(Random& random, int classes[2]);
    // Deletes an entity dropped from the list unless someone else still holds it.
    void discard(Entity* entity) const;
    // Drops a pointer from the list without touching the object behind it.
    void forget(const Entity* entity);
    void release();
    // Every field of `other`, into the objects already here wherever they hold the same
    // thing: a thing of `other` is made anew only when it is not here, and a thing
    // here that `other` no longer has is deleted.
    void copyFrom(const Match& other);
    void copyClock(const Match& other);
    // Picks the objects here that take the heroes and slot items of `other`: each of
    // its class, or a new one. `links` then leads from those of `other` to these;
    // `holding` gets what the heroes held before, and `retiring` what was replaced,
    // to be deleted once the list lets go of it.
    void pickHeroObjects(const Match& other, EntityLinks& links);
    // The list of `other`, into the things here with the same spawn id and class.
    void copyList(const Match& other, const EntityLinks& links);
    // What here takes `theirs`, looked for from place `at` on, dropping what `other`
    // no longer has: a hero or slot item through `links`, the same thing, or a new copy.
    Entity* counterpart(const Entity* theirs, std::size_t& at, const EntityLinks& links);
    // One of the objects the heroes held before the copy, which the list does not own.
    bool held(const Entity* entity) const;
    void copyEffects(const Match& other, const EntityLinks& links);
    void collectSounds(Entity* entity);

    // The attacks the heroes made during one step; kept to reuse its storage.
    EntityList spawned;
    // The spawn id of the next thing to enter.
    int spawnIds = 0;
    // A copy's new list, what the heroes held before it and what it retires, kept to
    // reuse their storage.
    EntityList copying;
    EntityList holding;
    EntityList retiring;
    std::vector<SoundCue> stepSounds;
    bool justEnded = false;
    bool pauseOver = false;
};
