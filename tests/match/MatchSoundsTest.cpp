// What a step of the match leaves to be heard: every monster a blow kills is heard dying,
// wherever it stands in the list against the blow that killed it.
#include <gtest/gtest.h>

#include <cstring>

#include "heroes/Player.h"
#include "heroinput/InputEvent.h"
#include "heroinput/StepInputs.h"
#include "match/Match.h"
#include "monsters/Goblin.h"
#include "monsters/Monster.h"

namespace {

const char* const kKill = "resources/sound/kill.wav";

int monstersStanding(const Match& match) {
    int standing = 0;
    for (const Entity* entity : match.entities)
        if (entity->type == Entity::kMonster && static_cast<const Monster*>(entity)->health > 0) ++standing;
    return standing;
}

int killsHeard(const Match& match) {
    int kills = 0;
    for (const SoundCue& cue : match.sounds()) kills += std::strcmp(cue.path, kKill) == 0;
    return kills;
}

// A goblin one blow kills, on the hero's own spot.
void goblinOn(Match& match, const Player& hero) {
    Goblin* goblin = new Goblin();
    goblin->position = hero.position;
    goblin->health = 1;
    goblin->weakness = Monster::kAnyHero;
    match.add(goblin);
}

TEST(MatchSounds, EveryMonsterKilledIsHeardOnceInTheStepThatKilledIt) {
    for (const bool goblinFirst : {true, false}) {
        for (const unsigned seed : {7u, 21u, 90u}) {
            SCOPED_TRACE(testing::Message() << "seed " << seed << (goblinFirst ? ", goblin before" : ", goblin after")
                                            << " the blow in the list");
            Match match(seed);
            const Player& hero = *match.players[0];
            if (goblinFirst) goblinOn(match, hero);
            StepInputs inputs;
            inputs.add(0, ATTACK_PRESSED);
            match.step(inputs);
            if (!goblinFirst) goblinOn(match, hero);
            inputs.clear();
            int killed = 0;
            for (int step = 0; step < 60 && killed == 0; ++step) {
                const int before = monstersStanding(match);
                match.step(inputs);
                const int fell = before - monstersStanding(match);
                ASSERT_EQ(killsHeard(match), fell) << "step " << step;
                killed += fell;
            }
            EXPECT_EQ(killed, 1);
        }
    }
}

}  // namespace
