// The computer partner: it keeps with a partner who walks off, spends only what helps
// its partner, strikes what its class can hurt and keeps off what it cannot, and a
// game with it is kept and played again like any other.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "heroes/Player.h"
#include "items/Item.h"
#include "match/Match.h"
#include "monsters/Construct.h"
#include "monsters/Goblin.h"
#include "monsters/Medusa.h"
#include "monsters/Monster.h"
#include "partner/Partner.h"
#include "replay/ReplayRecorder.h"
#include "session/ComputerSeat.h"
#include "session/LocalSeat.h"
#include "session/LocalSession.h"
#include "session/ReplaySession.h"

namespace {

// Drives a computer-played hero in seat 1 against scripted inputs for seat 0 and checks the state
// of the match afterwards. Most of the work is one repeated step: empty the StepInputs, add the
// human's presses, let Partner::decide add the computer's, then hand the lot to Match::step. The
// helpers pick a seed by hero class and strip the match to two heroes, so a test can place just
// what it needs. The last two tests use full games instead and compare hashes and inputs between
// runs.
constexpr int kComputer = 1;
constexpr int kPartner = 0;
// Counted in match steps, so 4 * kSecond is a loop of 240 steps.
constexpr int kSecond = 60;

// Gives the middle of a cell. The row sets y and the column sets x, so cell(32, 35) lies three
// cells to the right of cell(32, 32).
Vector2D cell(int row, int col) {
    return Vector2D(col * Map::kCellSize + Map::kCellSize / 2, row * Map::kCellSize + Map::kCellSize / 2);
}

// The first seed whose computer hero is of class `heroClass`.
unsigned seedWith(int heroClass) {
    // There is no upper bound: the search ends only at a match, so heroClass must be one that
    // heroClassesFor can deal to the computer's seat.
    for (unsigned seed = 1;; ++seed) {
        int classes[2];
        Match::heroClassesFor(seed, classes);
        if (classes[kComputer] == heroClass) return seed;
    }
}

// The seed's two heroes alone on open floor walled round, at the cells given.
std::unique_ptr<Match> bareMatch(unsigned seed, Vector2D partnerAt, Vector2D computerAt) {
    auto match = std::make_unique<Match>(seed);
    EntityList heroes;
    // The heroes are kept because match->players is still used below to place them. Everything
    // else is deleted here, since the list that holds it is about to be replaced.
    for (Entity* e : match->entities) {
        if (e->type == Entity::kHero) heroes.push_back(e);
        else delete e;
    }
    // Replacing the whole list after the loop leaves no pointer to a deleted entity and does not
    // disturb the iteration.
    match->entities = heroes;
    Map::Grid grid;
    for (int r = 0; r < Map::kCells; ++r)
        for (int c = 0; c < Map::kCells; ++c)
            grid[r][c] = r == 0 || c == 0 || r == Map::kCells - 1 || c == Map::kCells - 1 ? Map::kWall : Map::kFloor;
    match->map.setGrid(grid);
    match->players[kPartner]->position = partnerAt;
    match->players[kComputer]->position = computerAt;
    return match;
}

// Fills slot 0 whatever it held before. The old item is deleted before its pointer is overwritten,
// and slotKind is set along with slotItem because the tests read the kind to see whether the item
// was used.
void give(Player& hero, int kind) {
    Item* item = Item::create(kind);
    item->pickedUp = true;
    delete hero.slotItem[0];
    hero.slotItem[0] = item;
    hero.slotKind[0] = kind;
}

// Steps the match with the computer in its seat and the partner's inputs from `partner`.
void play(Match& match, Partner& computer, int steps, const std::function<void(StepInputs&)>& partner = {}) {
    StepInputs inputs;
    // Stops early once the match has ended, so `steps` is an upper limit. The Partner belongs to
    // the caller and keeps its state between calls, which lets a test call this one step at a time
    // and look in between.
    for (int i = 0; i < steps && !match.ended; ++i) {
        // Without this the presses of the step before would be sent again.
        inputs.clear();
        if (partner) partner(inputs);
        computer.decide(match, kComputer, inputs);
        match.step(inputs);
    }
}

TEST(Partner, KeepsOnTheScreenWithAPartnerWhoWalksOff) {
    const struct {
        const char* way;
        InputEvent press;
        double dx, dy;
    } cases[] = {
        {"right", RIGHT_PRESSED, 1, 0},
        {"left", LEFT_PRESSED, -1, 0},
        {"down", DOWN_PRESSED, 0, 1},
        {"up", UP_PRESSED, 0, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.way);
        auto match = bareMatch(seedWith(Player::kWarrior), cell(32, 32), cell(32, 32));
        const Vector2D start = match->players[kComputer]->position;
        Partner computer;
        bool pressed = false;
        double farthestX = 0.0, farthestY = 0.0;
        StepInputs inputs;
        for (int i = 0; i < 4 * kSecond; ++i) {
            inputs.clear();
            // The key goes down on the first step and no release follows, so the partner is
            // walking throughout the run.
            if (!pressed) inputs.add(kPartner, c.press);
            pressed = true;
            computer.decide(*match, kComputer, inputs);
            match->step(inputs);
            const Vector2D& a = match->players[kPartner]->position;
            const Vector2D& b = match->players[kComputer]->position;
            // The widest gap of the whole run is kept, so falling behind and catching up again
            // still counts.
            farthestX = std::fmax(farthestX, std::fabs(a.x - b.x));
            farthestY = std::fmax(farthestY, std::fabs(a.y - b.y));
        }
        // Both on the screen all along, the midpoint its centre.
        EXPECT_LT(farthestX, 1280 - Entity::kSize);
        // Each hero stands half the gap from the centre, and its box reaches half a kSize further.
        // A gap of 720 - kSize therefore puts the outer edge at exactly 360, the edge of the
        // screen.
        EXPECT_LT(farthestY, 720 - Entity::kSize);
        const Vector2D& end = match->players[kComputer]->position;
        // Projects the computer's movement on the partner's direction: going left, an x change of
        // -500 times -1 gives 500 and passes, while sideways movement adds nothing.
        EXPECT_GT((end.x - start.x) * c.dx + (end.y - start.y) * c.dy, 400.0);
    }
}

TEST(Partner, SpendsOnItsPartnerOnlyWhatHelps) {
    const struct {
        const char* what;
        int kind;
        int partnerHealth;
        double timeLeft;
        bool used;
    } cases[] = {
        {"poison on a partner at full health", Item::kPotionPoison, 100, 60.0, false},
        {"poison on a hurt partner", Item::kPotionPoison, 40, 60.0, false},
        {"slow", Item::kPotionSlow, 100, 60.0, false},
        {"a swap of heroes", Item::kPotionChange, 100, 60.0, false},
        {"life for a hurt partner", Item::kPotionLife, 40, 60.0, true},
        {"life for a partner at full health", Item::kPotionLife, 100, 60.0, false},
        {"haste", Item::kPotionHaste, 100, 60.0, true},
        // In the last moments a use brings a gold and no longer harms the game.
        {"poison as the clock runs out", Item::kPotionPoison, 100, 0.2, true},
        {"poison as the clock runs out on a weak partner", Item::kPotionPoison, 30, 0.2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto match = bareMatch(seedWith(Player::kWarrior), cell(32, 32), cell(32, 33));
        match->timeLeft = c.timeLeft;
        Player& partner = *match->players[kPartner];
        Player& computer = *match->players[kComputer];
        partner.health = c.partnerHealth;
        give(computer, c.kind);
        // Read before play, as the value an unused potion must leave in place.
        const int speed = partner.speed;
        Partner seat;
        play(*match, seat, 3 * kSecond);
        // An emptied slot is the sign of a use, and it must agree with the table both ways.
        EXPECT_EQ(computer.slotKind[0] == Player::kEmptySlot, c.used);
        // A use may rightly change health or speed, so they are compared only where none was
        // expected.
        if (!c.used) {
            EXPECT_EQ(partner.health, c.partnerHealth);
            EXPECT_EQ(partner.speed, speed);
        }
    }
}

TEST(Partner, StrikesWhatItsClassHurtsAndKeepsOffWhatItCannot) {
    const struct {
        const char* hero;
        int heroClass;
        // Factories rather than monsters, so each match is given a new one of its own.
        std::function<Monster*()> weakToIt;
        std::function<Monster*()> notWeakToIt;
    } cases[] = {
        {"warrior", Player::kWarrior, [] { return new Construct(); }, [] { return new Medusa(); }},
        {"mage", Player::kMage, [] { return new Medusa(); }, [] { return new Construct(); }},
        {"rogue", Player::kRogue, [] { return new Goblin(); }, [] { return new Construct(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hero);
        {
            auto match = bareMatch(seedWith(c.heroClass), cell(32, 30), cell(32, 32));
            Monster* monster = c.weakToIt();
            monster->position = cell(32, 35);
            const int health = monster->health;
            match->add(monster);
            Partner seat;
            bool hurt = false;
            for (int i = 0; i < 6 * kSecond && !hurt; ++i) {
                play(*match, seat, 1);
                // Assumes a kill until the monster is found in the list. If it is gone, the blow
                // counts as landed; if it is there at full health, this turns false again and the
                // loop goes on. Comparing pointers first means a removed monster's health is not
                // read.
                hurt = true;
                for (const Entity* e : match->entities)
                    if (e == monster) hurt = monster->health < health;
            }
            EXPECT_TRUE(hurt);
        }
        {
            // The partner waits six cells to the left, away from the monster three cells to the
            // computer's right, so following the partner gives no reason to approach it.
            auto match = bareMatch(seedWith(c.heroClass), cell(32, 26), cell(32, 32));
            Monster* monster = c.notWeakToIt();
            monster->position = cell(32, 35);
            match->add(monster);
            const Player& computer = *match->players[kComputer];
            const int health = computer.health;
            Partner seat;
            double nearest = 1e9;
            // Runs the full time with no early exit, since a late approach would fail too.
            for (int i = 0; i < 8 * kSecond; ++i) {
                play(*match, seat, 1);
                nearest = std::fmin(nearest, computer.position.distanceTo(monster->position));
            }
            EXPECT_EQ(computer.health, health);
            // Out of touch: the two boxes never met.
            EXPECT_GT(nearest, Entity::kSize);
        }
    }
}

TEST(Partner, AGameWithItIsKeptAndPlaysAgainToTheSameState) {
    constexpr unsigned kSeed = 9090;
    LocalSeat player(0);
    ComputerSeat computer;
    ReplayRecorder recorder{{}};
    LocalSession session(player, computer, [] { return kSeed; });
    session.recorder = &recorder;
    session.begin(0.0);
    // The player walks about a little; the computer does the rest.
    for (int s = 0; session.state() == Session::State::kPlaying; ++s) {
        // Walks right for 90 updates out of every 240: pressed at 10, released at 100, pressed
        // again at 250.
        if (s % 240 == 10) session.press(0, RIGHT_PRESSED);
        if (s % 240 == 100) session.press(0, RIGHT_RELEASED);
        session.update(0.0);
    }
    // The loop ends on any state other than kPlaying, so this makes sure the game was really
    // played out.
    ASSERT_EQ(session.state(), Session::State::kFinished);
    const Replay& kept = recorder.replay();
    int computersInputs = 0;
    for (const Replay::Input& input : kept.inputs) computersInputs += input.hero == kComputer;
    // Guards against an empty success, where a computer that did nothing would replay perfectly.
    EXPECT_GT(computersInputs, 20);

    ReplaySession again(kept);
    again.begin(0.0);
    while (again.state() == Session::State::kPlaying) again.update(0.0);
    EXPECT_TRUE(again.faithful());
    // Equal hashes tie the replay's final state to the live game's, beyond the replay's own
    // verdict.
    EXPECT_EQ(again.match()->hash(), session.match()->hash());

    // The same game again, from the start, with a computer seat that has played before.
    ReplayRecorder second{{}};
    // The same two seat objects are used again, so anything the computer carried over from the
    // first game would show as a different hash or input list. The presses below must match the
    // first loop's exactly.
    LocalSession replayed(player, computer, [] { return kSeed; });
    replayed.recorder = &second;
    replayed.begin(0.0);
    for (int s = 0; replayed.state() == Session::State::kPlaying; ++s) {
        if (s % 240 == 10) replayed.press(0, RIGHT_PRESSED);
        if (s % 240 == 100) replayed.press(0, RIGHT_RELEASED);
        replayed.update(0.0);
    }
    EXPECT_EQ(replayed.match()->hash(), session.match()->hash());
    EXPECT_EQ(second.replay().inputs, kept.inputs);
}

TEST(Partner, ACopyTakenMidGameDecidesAsTheOriginal) {
    Match match(4711);
    Partner original;
    StepInputs inputs;
    // Lets the Partner build up 1200 steps of state first, so that the copy has something to lose.
    for (int i = 0; i < 20 * kSecond; ++i) {
        inputs.clear();
        original.decide(match, kComputer, inputs);
        match.step(inputs);
    }
    Partner copy = original;
    // The match is copied as well, so each Partner decides on its own game and neither sees the
    // other's steps.
    Match same = match;
    for (int i = 0; i < 20 * kSecond && !match.ended; ++i) {
        StepInputs mine, theirs;
        original.decide(match, kComputer, mine);
        copy.decide(same, kComputer, theirs);
        // Checked before either match moves on, so a failure names the first step on which the
        // decisions part.
        ASSERT_EQ(mine, theirs) << "step " << match.steps;
        match.step(mine);
        same.step(theirs);
    }
    // Catches a difference in the copied match that never showed in the inputs.
    EXPECT_EQ(match.hash(), same.hash());
}

}  // namespace
