// How well the computer partner plays, and what its decisions cost: the same seeded
// games played three ways, every game at full speed through the real game screen.
//
//   partner-bench [GAMES] [FIRST_SEED]     (200 games from seed 5001 by default)
//
//   demo bots      the demo recorder's bot steering both heroes, as it makes the demos
//   computers      a computer partner in each seat
//   stand-in       the demo bot steering hero 1 as a player would, the computer hero 2
//
// For each: games survived to the clock, mean and median gold, mean seconds until the
// first hero falls (a game survived counts its full 90 s), and for the stand-in how
// often the computer's hero fell first. The decision's processor time is taken on the
// thread's own clock, which waiting for a core does not inflate.
//
// Run from the project root (resources/ by relative path), with ALSOFT_DRIVERS=null.
#include <allegro5/allegro.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "Bot.h"
#include "StopScreen.h"
#include "engine/Engine.h"
#include "engine/ScreenId.h"
#include "engine/Sound.h"
#include "heroes/Player.h"
#include "input/KeyLayout.h"
#include "match/Match.h"
#include "play/GameScreen.h"
#include "session/ComputerSeat.h"
#include "session/LocalSeat.h"
#include "session/LocalSession.h"

namespace {

constexpr int kGames = 200;
constexpr unsigned kFirstSeed = 5001;
// The demo bot's keys for hero 1: up, down, left, right, attack, first item.
constexpr int kHeroOneKeys[] = {ALLEGRO_KEY_W, ALLEGRO_KEY_S, ALLEGRO_KEY_A,
                                ALLEGRO_KEY_D, ALLEGRO_KEY_R, ALLEGRO_KEY_T};

double cpuNow() {
    timespec ts;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec + ts.tv_nsec * 1e-9;
}

struct Times {
    // Each decision as it ran, and the least of it and the same decision run twice
    // more from copies of the seat: an interrupt or a loaded machine's cache lost to
    // another process in one run is not the decision's cost.
    std::vector<double> once, least;
};

// A computer seat whose every decision is timed.
class TimedSeat : public ComputerSeat {
public:
    Times* times = nullptr;
    bool decide(const Match& match, int hero, StepInputs& into) override {
        double least = 1e9;
        StepInputs scratch;
        for (int run = 0; run < 2; ++run) {
            ComputerSeat again(*this);
            scratch.inputs = into.inputs;
            const double before = cpuNow();
            again.decide(match, hero, scratch);
            least = std::min(least, cpuNow() - before);
        }
        const double before = cpuNow();
        const bool more = ComputerSeat::decide(match, hero, into);
        const double once = cpuNow() - before;
        times->once.push_back(once);
        times->least.push_back(std::min(least, once));
        if (scratch != into) std::fprintf(stderr, "a copy of the seat decided otherwise at step %d\n", match.steps);
        return more;
    }
};

enum class Way { kDemoBots, kComputers, kStandIn };

struct Outcome {
    bool survived = false;
    int gold = 0;
    double firstFall = Match::kGameSeconds;
    // Which seat's hero fell first: 0, 1, or 2 for both in one step.
    int fellFirst = -1;
};

bool heroOneKey(const ALLEGRO_EVENT& event) {
    for (int key : kHeroOneKeys)
        if (event.keyboard.keycode == key) return true;
    return false;
}

// As in the game, the seats outlive the games, each new game restarting them.
TimedSeat computerOne, computerTwo;

Outcome play(Game::Engine* engine, Way way, unsigned seed, Times& times) {
    StopScreen title, gameOver;
    Game::GameScreen game(KeyLayout::keyboard());
    LocalSeat first(0), second(1);
    computerOne.times = computerTwo.times = &times;
    Seat& one = way == Way::kComputers ? static_cast<Seat&>(computerOne) : first;
    Seat& two = way == Way::kDemoBots ? static_cast<Seat&>(second) : computerTwo;
    LocalSession session(one, two, [seed] { return seed; });
    game.session = &session;
    engine->addScreen(Game::kTitleScreen, &title);
    engine->addScreen(Game::kGameOverScreen, &gameOver);
    engine->addScreen(Game::kGameScreen, &game);
    engine->currentScreen = Game::kGameScreen;
    game.start(engine);
    const Match& match = *session.match();
    Bot bot(game);
    while (!title.reached && !gameOver.reached && !match.ended) {
        if (way != Way::kComputers) {
            for (ALLEGRO_EVENT& event : bot.decide())
                if (way == Way::kDemoBots || heroOneKey(event)) game.handleEvents(engine, &event);
        }
        game.update(engine, Game::Engine::kStep);
    }
    Outcome outcome;
    outcome.gold = match.players[0]->gold + match.players[1]->gold;
    outcome.survived = match.ended && match.ending() == Replay::kClock;
    if (match.ended && !outcome.survived) {
        outcome.firstFall = match.steps * Match::kStep;
        const bool oneFell = match.players[0]->health <= 0;
        const bool twoFell = match.players[1]->health <= 0;
        outcome.fellFirst = oneFell && twoFell ? 2 : twoFell ? 1 : 0;
    }
    game.stop(engine);
    return outcome;
}

void report(const char* name, const std::vector<Outcome>& games, bool standIn) {
    int survived = 0, fell = 0, computerFirst = 0;
    double gold = 0.0, fall = 0.0;
    std::vector<int> golds;
    for (const Outcome& o : games) {
        survived += o.survived;
        gold += o.gold;
        fall += o.firstFall;
        golds.push_back(o.gold);
        if (o.fellFirst >= 0) {
            ++fell;
            computerFirst += o.fellFirst != 0;
        }
    }
    std::sort(golds.begin(), golds.end());
    const std::size_t n = golds.size();
    const double median = n % 2 ? golds[n / 2] : (golds[n / 2 - 1] + golds[n / 2]) / 2.0;
    std::printf("%-10s games %zu  survived %3d (%5.1f%%)  gold mean %6.2f median %5.1f  first fall mean %5.1f s", name, n,
                survived, 100.0 * survived / n, gold / n, median, fall / n);
    if (standIn)
        std::printf("  computer's hero first of %d falls: %d (%.1f%%)", fell, computerFirst,
                    fell ? 100.0 * computerFirst / fell : 0.0);
    std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
    const int games = argc > 1 ? std::atoi(argv[1]) : kGames;
    const unsigned firstSeed = argc > 2 ? static_cast<unsigned>(std::atol(argv[2])) : kFirstSeed;
    Sound::setMuted(true);
    Game::Engine* engine = new Game::Engine();

    const struct {
        Way way;
        const char* name;
    } ways[] = {{Way::kDemoBots, "demo bots"}, {Way::kComputers, "computers"}, {Way::kStandIn, "stand-in"}};
    Times times;
    times.once.reserve(static_cast<std::size_t>(games) * 2 * 5500);
    times.least.reserve(times.once.capacity());
    for (const auto& w : ways) {
        std::vector<Outcome> outcomes;
        for (int g = 0; g < games; ++g) outcomes.push_back(play(engine, w.way, firstSeed + g, times));
        report(w.name, outcomes, w.way == Way::kStandIn);
    }
    const auto summary = [](const char* name, std::vector<double>& t) {
        if (t.empty()) return;
        std::sort(t.begin(), t.end());
        double sum = 0.0;
        for (double x : t) sum += x;
        const auto at = [&t](double share) { return t[static_cast<std::size_t>(share * (t.size() - 1))]; };
        std::printf("%-9s %zu steps  mean %.3f us  median %.3f us  99.9%% %.2f us  99.99%% %.2f us  worst %.2f us\n", name,
                    t.size(), 1e6 * sum / t.size(), 1e6 * at(0.5), 1e6 * at(0.999), 1e6 * at(0.9999), 1e6 * t.back());
    };
    summary("decision", times.once);
    summary("least", times.least);
    std::fflush(stdout);
    (void)engine;
    // Allegro's exit-time teardown of the silent audio driver can stall; nothing is left to do.
    std::_Exit(0);
}
