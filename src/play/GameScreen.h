#pragma once

#include <allegro5/allegro.h>
#include <allegro5/allegro_audio.h>
#include <allegro5/allegro_font.h>

#include <ctime>
#include <functional>
#include <vector>

#include "engine/Screen.h"
#include "heroes/Entity.h"
#include "input/KeyLayout.h"
#include "play/Hud.h"
#include "replay/Replay.h"

class Map;
class ParticleSystem;
class Player;
class ReplayPlayback;
class ReplayRecorder;

namespace Game {

// The screen a game is played on: the maze, the two heroes, the monsters and
// pick-ups, the 90-second clock and the heads-up displays.
//
// Ownership: the screen owns the map, both heroes (through `players`, whether
// or not they are still in the list), every other entity in `entities` and every
// particle system. A picked-up item belongs to its hero's slot. All of a game's
// objects are released when the next game starts, or with the screen.
class GameScreen : public Screen {
public:
    static constexpr double kGameSeconds = 90.0;
    // The clock ticks audibly from this whole second down to 0.
    static constexpr int kClockTickFrom = 5;
    static constexpr int kNoClockSecond = 60;
    static constexpr double kDeathPause = 2.0;
    static constexpr double kStartZone = 360.0;
    static constexpr int kMonsters = 40;
    static constexpr int kItems = 40;
    static constexpr int kGoldPieces = 100;

    EntityList entities;
    Map* map = nullptr;
    // Hero 1 and hero 2; their address is what the heroes get as the pair of players.
    Player* players[2] = {nullptr, nullptr};
    std::vector<ParticleSystem*> particleSystems;
    double timeLeft = 0.0;
    int lastClockSecond = kNoClockSecond;
    Hud hud;
    bool ended = false;
    double endTimer = 0.0;
    // Updates run since the game started: recordings count time in these.
    int step = 0;
    // Records every game the players play here, when set.
    ReplayRecorder* recorder = nullptr;
    // Set before start to play a recorded game instead of the players' inputs;
    // dropped when the screen stops, so the next game is the players' own.
    ReplayPlayback* playback = nullptr;
    // A new game's seed when it is not a replay: the clock, or the tests' choice.
    std::function<unsigned()> newSeed = [] { return static_cast<unsigned>(std::time(nullptr)); };

    static ALLEGRO_SAMPLE* clock;
    static ALLEGRO_SAMPLE* death;
    static ALLEGRO_SAMPLE* timeUp;

    explicit GameScreen(const KeyLayout& keys) : keys(keys) {}
    ~GameScreen() override;
    GameScreen(const GameScreen&) = delete;
    GameScreen& operator=(const GameScreen&) = delete;

    void start(Engine* engine) override;
    void stop(Engine* engine) override;
    void handleEvents(Engine* engine, ALLEGRO_EVENT* event) override;
    void update(Engine* engine, double dt) override;
    void render(Engine* engine, double alpha) override;
    // Both heroes stop walking, as if every direction key were released.
    void releaseHeld(Engine* engine) override;
    void programEnds(Engine* engine) override;

    // The placement steps of a new game; they need the map.
    void selectPlayers();
    void selectMonsters();
    void selectItems();
    // Takes every monster and pick-up within reach of either hero out of the game.
    void clearStartZone();

    // min .. max inclusive from one random draw.
    static int numRand(int min, int max);
    // 0 Warrior, 1 Mage, 2 Rogue, from the hero's name.
    static int classCode(Player* hero);
    // The classes the two heroes of a game made from this seed get.
    static void heroClassesFor(unsigned seed, int classes[2]);

protected:
    // The way out at the end of a game and on Escape; a demo goes its own way.
    virtual void exitTo(Engine* engine, int screen);

private:
    // The two different classes of a new game's heroes, from the random sequence.
    static void drawClasses(int classes[2]);
    // One input reaches a hero: recorded, then acted on.
    void give(int hero, InputEvent event);
    // Hands the heroes what was recorded before this step; false when the recorded
    // game was left here.
    bool feedReplay(Engine* engine);
    void leaveToTitle(Engine* engine);
    Replay::End result(Replay::Ending how) const;
    void endGame(Engine* engine);
    // Deletes an entity dropped from the list unless someone else still holds it.
    void discard(Entity* entity) const;
    // Drops a pointer from the list without touching the object behind it.
    void forget(const Entity* entity);
    void releaseGame();
    // The view on the midpoint of the two heroes.
    void centreView() const;

    const KeyLayout& keys;
    // The attacks the heroes made during one tick; kept to reuse its storage.
    EntityList spawned;
};

}  // namespace Game
