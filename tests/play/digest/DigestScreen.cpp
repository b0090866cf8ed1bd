#include "DigestScreen.h"

#include <cstdio>
#include <cstring>

#include "heroes/Player.h"
#include "match/Match.h"
#include "session/Session.h"
#include "monsters/Monster.h"
#include "particles/Particle.h"
#include "particles/ParticleSystem.h"

namespace {

// FNV-1a over the bytes of each value folded in.
constexpr unsigned long long kFnvPrime = 1099511628211ULL;

// Hashes the value's raw bytes, so T must be trivially copyable and free of padding. The result
// depends on the type's width and the machine's byte order, and 0.0 and -0.0 hash differently.
template <typename T>
void fold(unsigned long long& hash, const T& value) {
    unsigned char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    for (unsigned char b : bytes) hash = (hash ^ b) * kFnvPrime;
}

}  // namespace

void DigestScreen::start(Game::Engine* engine) {
    transcript.clear();
    over = false;
    chain = kChainStart;
    game.start(engine);
}

void DigestScreen::stop(Game::Engine* engine) {
    // note() reads the live match, so the end line is taken before the game screen's own stop()
    // runs.
    note("end");
    over = true;
    game.stop(engine);
}

void DigestScreen::update(Game::Engine* engine, double dt) {
    const int before = game.session->match()->steps;
    game.update(engine, dt);
    // The step that finishes the game is the game screen's last: it is left on it, or
    // holds still after it, and either way that step is not folded in.
    if (over || game.session->match()->steps == before || game.session->state() == Session::State::kFinished) return;
    foldStep();
    if (game.session->match()->steps % kEvery == 0) note("step");
}

void DigestScreen::foldStep() {
    const Match& m = *game.session->match();
    // What a player can see change, every step: every entity's place and the heroes'
    // and monsters' numbers, and every particle's place.
    fold(chain, m.steps);
    fold(chain, m.timeLeft);
    for (const Entity* entity : m.entities) {
        fold(chain, entity->type);
        fold(chain, entity->position.x);
        fold(chain, entity->position.y);
        fold(chain, entity->orientation);
        if (const Player* hero = dynamic_cast<const Player*>(entity)) {
            fold(chain, hero->health);
            fold(chain, hero->gold);
            fold(chain, hero->shownHealth);
            fold(chain, hero->classId);
            fold(chain, hero->speed);
        } else if (const Monster* monster = dynamic_cast<const Monster*>(entity)) {
            fold(chain, monster->health);
            fold(chain, monster->state);
            fold(chain, monster->speed);
        }
    }
    for (const ParticleSystem* system : m.particleSystems) {
        for (const Particle* particle : system->liveParticles) {
            fold(chain, particle->position.x);
            fold(chain, particle->position.y);
            fold(chain, particle->angle);
        }
    }
}

void DigestScreen::note(const char* what) {
    const Match& m = *game.session->match();
    // Hexadecimal floats: exact, so the smallest drift shows.
    char line[128];
    std::snprintf(line, sizeof line, "%s %d time %a digest %016llx", what, m.steps, m.timeLeft, chain);
    transcript += line;
    for (const Player* hero : m.players) {
        std::snprintf(line, sizeof line, " | hero %a %a %d gold %d", hero->position.x, hero->position.y, hero->health,
                      hero->gold);
        transcript += line;
    }
    for (const Entity* entity : m.entities) {
        const Monster* monster = dynamic_cast<const Monster*>(entity);
        if (!monster) continue;
        std::snprintf(line, sizeof line, " | %a %a %d", monster->position.x, monster->position.y, monster->health);
        transcript += line;
    }
    transcript += '\n';
}
