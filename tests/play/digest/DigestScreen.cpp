#include "DigestScreen.h"

#include <cstdio>

#include "heroes/Player.h"
#include "monsters/Monster.h"

void DigestScreen::start(Game::Engine* engine) {
    transcript.clear();
    over = false;
    game.start(engine);
}

void DigestScreen::stop(Game::Engine* engine) {
    note("end");
    over = true;
    game.stop(engine);
}

void DigestScreen::update(Game::Engine* engine, double dt) {
    const int before = game.step;
    game.update(engine, dt);
    if (!over && game.step != before && game.step % kEvery == 0) note("step");
}

void DigestScreen::note(const char* what) {
    // Hexadecimal floats: exact, so the smallest drift shows.
    char line[128];
    std::snprintf(line, sizeof line, "%s %d time %a", what, game.step, game.timeLeft);
    transcript += line;
    for (const Player* hero : game.players) {
        std::snprintf(line, sizeof line, " | hero %a %a %d gold %d", hero->position.x, hero->position.y, hero->health,
                      hero->gold);
        transcript += line;
    }
    for (const Entity* entity : game.entities) {
        const Monster* monster = dynamic_cast<const Monster*>(entity);
        if (!monster) continue;
        std::snprintf(line, sizeof line, " | %a %a %d", monster->position.x, monster->position.y, monster->health);
        transcript += line;
    }
    transcript += '\n';
}
