/*
 * Carries a game from begin() to its kept recording. Presses collect in `pressed` between steps;
 * gather() moves them out and lets the seats add theirs, and runStep() feeds inputs to the match,
 * then tells `freshStep`. `playing` is null until begin(), so leave(), pause(), keep() and
 * result() test it first. keep() builds the recording from the confirmed steps that the derived
 * kind supplies.
 */
#include "session/Session.h"

#include "heroes/Player.h"
#include "replay/ReplayRecorder.h"
#include "session/Seat.h"

Session::Session(Seat& hero1, Seat& hero2) : seats{&hero1, &hero2} {}

Session::~Session() = default;

void Session::begin(double now) {
    gameSeed = seed();
    // The old match is destroyed before the new one is built, so the session never holds two.
    playing.reset();
    playing = std::make_unique<Match>(gameSeed);
    // As the game starts: a swap of heroes may change them on the way.
    startClasses[0] = Match::classCode(playing->players[0]);
    startClasses[1] = Match::classCode(playing->players[1]);
    pressed.clear();
    this->now = State::kPlaying;
    why.clear();
    kept = false;
    pausedBy = Pause::kNone;
    refusal.clear();
    seats[0]->restart();
    if (seats[1] != seats[0]) seats[1]->restart();
    // Called last, so an override finds the new match in place and both seats restarted.
    started(now);
}

namespace {
// What a key held or let go through a pause means for the step after it: the heroes
// walk on as the keys stand then. An attack or an item pressed meanwhile is not kept.
bool holdsThroughPause(InputEvent event) {
    switch (event) {
    case UP_PRESSED:
    case UP_RELEASED:
    case DOWN_PRESSED:
    case DOWN_RELEASED:
    case LEFT_PRESSED:
    case LEFT_RELEASED:
    case RIGHT_PRESSED:
    case RIGHT_RELEASED:
        return true;
    default:
        return false;
    }
}
}  // namespace

void Session::press(int player, InputEvent event) {
    if (pausedBy != Pause::kNone && !holdsThroughPause(event)) return;
    for (int hero = 0; hero < 2; ++hero)
        if (seats[hero]->steeredBy(player)) pressed.add(hero, event);
}

bool Session::gather(StepInputs& into) {
    // The swap leaves the old contents of `into` in `pressed`; without the clear they would be
    // played again in the next step.
    into.inputs.swap(pressed.inputs);
    pressed.clear();
    bool more = seats[0]->decide(*playing, 0, into);
    // decide() stands before `&& more` so that the second hero's inputs are added even when the
    // first seat has nothing more.
    if (seats[1] != seats[0]) more = seats[1]->decide(*playing, 1, into) && more;
    return more;
}

void Session::runStep(const StepInputs& inputs) {
    playing->step(inputs);
    if (freshStep) freshStep(*playing);
}

void Session::leave() {
    if (!playing || now == State::kLeft) return;
    if (now == State::kPlaying || now == State::kWaiting) {
        keep(playing->result(Replay::kLeft), &pressed);
        finishWith(State::kLeft);
    }
}

// Under the partner's pause, asking to pause returns true, as the game is already still, and
// asking to go on returns false.
bool Session::pause(bool on) {
    refusal.clear();
    if (!playing || (now != State::kPlaying && now != State::kWaiting)) return false;
    // The partner's pause is theirs to end.
    if (pausedBy == Pause::kPartner) return on;
    pausedBy = on ? Pause::kHere : Pause::kNone;
    return true;
}

void Session::finishWith(State state, const std::string& problem) {
    now = state;
    why = problem;
}

void Session::keep(const Replay::End& end, const StepInputs* waiting) {
    // Only the first keep of a game is written: leaving after its end was kept cannot replace that
    // recording.
    if (kept || !recorder || !playing) return;
    kept = true;
    Replay game;
    game.seed = gameSeed;
    game.classes[0] = startClasses[0];
    game.classes[1] = startClasses[1];
    const auto add = [&game](std::uint32_t step, const StepInputs& inputs) {
        for (const StepInputs::Input& input : inputs.inputs)
            if (game.inputs.size() < static_cast<std::size_t>(Replay::kMaxInputs))
                game.inputs.push_back({static_cast<int>(step), input.hero, input.event});
    };
    const std::uint32_t steps = confirmedSteps();
    for (std::uint32_t step = 0; step < steps; ++step) add(step, inputsAt(step));
    // With 3 confirmed steps the loop writes steps 0 to 2, and the waiting presses are stamped 3,
    // the step they would have fed.
    if (waiting) add(steps, *waiting);
    game.end = end;
    recorder->keep(game);
}

bool Session::steeredByComputer(int hero) const { return seats[hero]->computer(); }

GameResult Session::result() const {
    GameResult result;
    if (!playing) return result;
    result.points = playing->players[0]->gold + playing->players[1]->gold;
    result.classes[0] = Match::classCode(playing->players[0]);
    result.classes[1] = Match::classCode(playing->players[1]);
    result.replayed = !counts();
    result.watched = watched();
    for (int hero = 0; hero < 2; ++hero) result.computer[hero] = steeredByComputer(hero);
    for (int hero = 0; hero < 2; ++hero) result.fell[hero] = playing->players[hero]->health <= 0;
    return result;
}
