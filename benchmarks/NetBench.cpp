// Two machines playing network games in real time on 127.0.0.1: each runs the real
// network session (the match under rollback) over a real NetSession (ENet), the two joined
// through the tests' UDP relay, which delays, jitters and loses datagrams. The players
// press random keys as in the tests, 60 steps a second on the wall clock; a game that
// ends early is followed by the next, started from the title as players would.
// For each round trip: the delays the players feel, the rollbacks and their cost, the
// traffic each way and the stalls. Build in Release (benchmarks/run.sh builds it).
//
//   net-bench [SECONDS [ROUND_TRIP_MS...]]     60 s of game at 0 60 100 200 300 ms
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "match/Match.h"
#include "net/NetSession.h"
#include "net/NetPlay.h"
#include "session/LocalSeat.h"
#include "session/NetworkSession.h"
#include "session/PartnerSeat.h"
#include "support/relay/UdpRelay.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kInputDelay = 2;
constexpr double kJitter = 0.020;
constexpr double kLoss = 0.05;
// A player's chance to press or let go of something in a frame, as in the tests.
constexpr double kInputChance = 0.15;
// What UDP and IPv4 add to each datagram, on top of ENet's count.
constexpr int kUdpIpBytes = 28;
// How long two sessions may take to meet or to start the next game.
constexpr double kMeetSeconds = 20.0;
// The loop wakes this often to pass the relay's datagrams on time.
constexpr double kPoll = 0.0005;
constexpr std::uint32_t kUnknown = 0xFFFFFFFFu;


double threadSeconds() {
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// One key press, followed until each machine shows it.
struct Press {
    int side;
    InputEvent event;
    double at;            // wall seconds
    long frame;           // the pressing machine's frame
    std::uint32_t from;   // the step about to run then
    std::uint32_t step = kUnknown;  // the step it reached the hero at, once sealed
    bool felt = false;
    bool seen = false;
};

struct Machine {
    NetSession session;
    LocalSeat here;
    PartnerSeat there;
    std::unique_ptr<NetworkSession> game;
    std::mt19937 player;
    long frames = 0;
    double nextFrame = 0.0;
    bool wasWaiting = false;
    // The last step a press of this machine was found at.
    std::uint32_t lastPressStep = 0;
    // Over every game played.
    long framesWaiting = 0;
    int stalls = 0;
    long rollbacks = 0;
    long stepsRunAgain = 0;
    double worstWall = 0.0;
    double worstProcessor = 0.0;
    long worstSteps = 0;
    double bytes = 0.0;
    double datagrams = 0.0;
    std::uint32_t bytesAtStart = 0;
    std::uint32_t datagramsAtStart = 0;

    const NetPlay<Match>& rollback() const { return *game->play(); }
    const Match* match() const { return game->match(); }
    bool finished() const { return game->state() == Session::State::kFinished; }
    bool broken() const { return game->state() == Session::State::kBroken; }
};

bool holds(const StepInputs& inputs, int hero, InputEvent event) {
    for (const StepInputs::Input& input : inputs.inputs)
        if (input.hero == hero && input.event == event) return true;
    return false;
}

struct Result {
    int roundTripMs = 0;
    double gameSeconds = 0.0;
    int games = 0;
    std::vector<double> felt;     // frames
    std::vector<double> partner;  // steps of wall time
    Machine* machines = nullptr;
    std::string failure;
};

class TwoMachinesOnLoopback {
public:
    TwoMachinesOnLoopback(int roundTripMs, std::uint32_t seed) : seeds(seed) {
        ImpairedPath::Settings line;
        line.delay = roundTripMs / 2000.0;
        line.jitter = kJitter;
        line.loss = kLoss;
        NetSession::Settings hosting;
        hosting.address = "127.0.0.1";
        hosting.port = 0;
        hosting.version = "bench";
        hosting.newSeed = [this] { return static_cast<std::uint32_t>(seeds()); };
        std::string why;
        if (!m[0].session.open(hosting, why)) {
            failure = why;
            return;
        }
        relay = std::make_unique<UdpRelay>(m[0].session.port(), line, seed);
        NetSession::Settings joining = hosting;
        joining.code = m[0].session.joinCode();
        joining.role = NetSession::Role::kJoin;
        joining.port = relay->port();
        joining.localAddress = "127.0.0.1";
        if (!relay->ready() || !m[1].session.open(joining, why)) failure = relay->ready() ? why : "no relay";
        for (int side = 0; side < 2; ++side) m[side].player.seed(seed * 31u + static_cast<std::uint32_t>(side));
        started = std::chrono::steady_clock::now();
    }

    // Plays games one after another until `seconds` of game have run.
    void play(double seconds, Result& result) {
        result.machines = m;
        while (failure.empty() && result.gameSeconds < seconds) {
            if (!startGame()) break;
            ++result.games;
            const double limit = seconds - result.gameSeconds;
            playGame(limit, result);
            result.gameSeconds += static_cast<double>(m[0].frames) * kFrame;
            for (Machine& machine : m) {
                machine.rollbacks += machine.rollback().rollbacks();
                machine.stepsRunAgain += machine.rollback().stepsRunAgain();
                machine.bytes += machine.session.bytesSent() - machine.bytesAtStart;
                machine.datagrams += machine.session.datagramsSent() - machine.datagramsAtStart;
                if (machine.broken()) failure = "the game broke: " + machine.session.problem();
            }
            for (Machine& machine : m) machine.session.backToTitle();
        }
        result.failure = failure;
    }

private:
    double now() const {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    }

    // Both players hold start on their titles until the host's seed starts a game.
    bool startGame() {
        const double until = now() + kMeetSeconds;
        while (now() < until) {
            relay->pump(now());
            for (Machine& machine : m) {
                machine.session.service();
                machine.session.setReady(true);
            }
            if (m[0].session.state() == NetSession::State::kStarted &&
                m[1].session.state() == NetSession::State::kStarted) {
                const double t = now();
                for (int side = 0; side < 2; ++side) {
                    Machine& machine = m[side];
                    Seat& hero1 = side == 0 ? static_cast<Seat&>(machine.here) : machine.there;
                    Seat& hero2 = side == 0 ? static_cast<Seat&>(machine.there) : machine.here;
                    machine.game = std::make_unique<NetworkSession>(machine.session, kInputDelay, hero1, hero2);
                    machine.game->begin(t);
                    machine.frames = 0;
                    // The two machines' frames do not tick together.
                    machine.nextFrame = t + side * kFrame / 2;
                    machine.wasWaiting = false;
                    machine.lastPressStep = 0;
                    machine.bytesAtStart = machine.session.bytesSent();
                    machine.datagramsAtStart = machine.session.datagramsSent();
                }
                presses.clear();
                return true;
            }
            std::this_thread::sleep_for(std::chrono::duration<double>(kPoll));
        }
        failure = "the two machines did not start a game (states " + std::to_string(static_cast<int>(m[0].session.state())) +
                  " / " + std::to_string(static_cast<int>(m[1].session.state())) + ": " + m[0].session.problem() + " / " +
                  m[1].session.problem() + ")";
        return false;
    }

    void playGame(double seconds, Result& result) {
        while (static_cast<double>(m[0].frames) * kFrame < seconds) {
            const double t = now();
            relay->pump(t);
            for (int side = 0; side < 2; ++side) {
                Machine& machine = m[side];
                if (t < machine.nextFrame) continue;
                frame(side, t, result);
                machine.nextFrame += kFrame;
                // A machine that fell far behind (the test machine was busy) does not rush.
                if (machine.nextFrame < t - 4 * kFrame) machine.nextFrame = t;
            }
            if (m[0].broken() || m[1].broken()) return;
            if (m[0].finished() && m[1].finished()) return;
            const double next = std::min(m[0].nextFrame, m[1].nextFrame) - now();
            std::this_thread::sleep_for(std::chrono::duration<double>(std::clamp(next, 0.0, kPoll)));
        }
    }

    void frame(int side, double t, Result& result) {
        Machine& machine = m[side];
        Machine& other = m[1 - side];
        const int hero = machine.session.localHero();
        if (!machine.match()->ended && std::uniform_real_distribution<double>(0.0, 1.0)(machine.player) < kInputChance) {
            const InputEvent event = kInputEvents[machine.player() % std::size(kInputEvents)];
            machine.game->press(0, event);
            presses.push_back({side, event, t, machine.frames, machine.rollback().step()});
        }
        const long runAgain = machine.rollback().stepsRunAgain();
        const auto wall = std::chrono::steady_clock::now();
        const double processor = threadSeconds();
        machine.game->update(t);
        const double wallSpent = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall).count();
        const double processorSpent = threadSeconds() - processor;
        const long again = machine.rollback().stepsRunAgain() - runAgain;
        if (again > 0 && wallSpent > machine.worstWall) {
            machine.worstWall = wallSpent;
            machine.worstProcessor = processorSpent;
            machine.worstSteps = again;
        }
        // A machine whose game is over shows its game-over screen, whatever the other does.
        const bool waiting = machine.game->state() == Session::State::kWaiting;
        if (waiting) ++machine.framesWaiting;
        if (waiting && !machine.wasWaiting) ++machine.stalls;
        machine.wasWaiting = waiting;

        const std::uint32_t ran = machine.rollback().step();
        for (Press& press : presses) {
            if (press.side == side && press.step == kUnknown) {
                // Sealed at the first step sealed after the press, found once it has run.
                for (std::uint32_t s = std::max(press.from + kInputDelay, machine.lastPressStep); s < ran; ++s)
                    if (holds(machine.rollback().inputsAt(s), hero, press.event)) {
                        press.step = machine.lastPressStep = s;
                        break;
                    }
            }
            if (press.side == side && press.step != kUnknown && !press.felt) {
                press.felt = true;
                result.felt.push_back(static_cast<double>(machine.frames - press.frame));
            }
            // The partner's machine shows it once it knows the input and has run its step.
            if (press.side != side && press.step != kUnknown && !press.seen && ran > press.step &&
                holds(machine.rollback().inputsAt(press.step), other.session.localHero(), press.event)) {
                press.seen = true;
                result.partner.push_back((t - press.at) / kFrame);
            }
        }
        presses.erase(std::remove_if(presses.begin(), presses.end(),
                                     [](const Press& p) { return p.felt && p.seen; }),
                      presses.end());
        ++machine.frames;
    }

    std::mt19937 seeds;
    Machine m[2];
    std::unique_ptr<UdpRelay> relay;
    std::chrono::steady_clock::time_point started;
    std::vector<Press> presses;
    std::string failure;
};

double mean(const std::vector<double>& v) {
    double sum = 0.0;
    for (double x : v) sum += x;
    return v.empty() ? 0.0 : sum / static_cast<double>(v.size());
}

double quantile(std::vector<double> v, double q) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<std::size_t>(q * static_cast<double>(v.size())))];
}

double share(const std::vector<double>& v, double value) {
    long n = 0;
    for (double x : v) n += x == value;
    return v.empty() ? 0.0 : static_cast<double>(n) / static_cast<double>(v.size());
}

void report(const Result& r) {
    const Machine* m = r.machines;
    const double minutes = r.gameSeconds / 60.0;
    std::printf("| %d | %.0f s, %d game%s | %.2f / %.0f (%.0f %% at %d) | %.1f / %.1f / %.0f | %.1f / %.1f | "
                "%.0f / %.0f (%ld) | %.0f / %.0f (%.0f / %.0f) | %.1f / %.1f (%.0f / %.0f frames) |\n",
                r.roundTripMs, r.gameSeconds, r.games, r.games == 1 ? "" : "s", mean(r.felt),
                quantile(r.felt, 1.0), 100.0 * share(r.felt, kInputDelay), kInputDelay, mean(r.partner),
                quantile(r.partner, 0.95), quantile(r.partner, 1.0), m[0].rollbacks / r.gameSeconds,
                m[1].rollbacks / r.gameSeconds, std::max(m[0].worstWall, m[1].worstWall) * 1e6,
                (m[0].worstWall > m[1].worstWall ? m[0].worstProcessor : m[1].worstProcessor) * 1e6,
                m[0].worstWall > m[1].worstWall ? m[0].worstSteps : m[1].worstSteps, m[0].bytes / r.gameSeconds,
                m[1].bytes / r.gameSeconds, (m[0].bytes + kUdpIpBytes * m[0].datagrams) / r.gameSeconds,
                (m[1].bytes + kUdpIpBytes * m[1].datagrams) / r.gameSeconds, m[0].stalls / minutes,
                m[1].stalls / minutes, m[0].framesWaiting / minutes, m[1].framesWaiting / minutes);
    if (!r.failure.empty()) std::printf("  failed: %s\n", r.failure.c_str());
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::atof(argv[1]) : 60.0;
    std::vector<int> roundTrips;
    for (int i = 2; i < argc; ++i) roundTrips.push_back(std::atoi(argv[i]));
    if (roundTrips.empty()) roundTrips = {0, 60, 100, 200, 300};
    std::printf("%.0f s of game per round trip, %.0f ms jitter, %.0f %% loss each way, input delay %d\n\n", seconds,
                kJitter * 1000, kLoss * 100, kInputDelay);
    std::printf("| Round trip (ms) | Played | Felt delay, frames: mean / worst (share at the input delay) | "
                "Partner delay, steps: mean / 95 %% / worst | Rollbacks/s host / joiner | "
                "Worst re-simulating frame, us: wall / processor (steps run again) | "
                "Bytes/s host->joiner / joiner->host, ENet (with UDP/IP) | "
                "Stalls/min host / joiner (frames waited/min) |\n");
    std::printf("|---|---|---|---|---|---|---|---|\n");
    int failures = 0;
    for (int roundTrip : roundTrips) {
        TwoMachinesOnLoopback machines(roundTrip, 1000u + static_cast<std::uint32_t>(roundTrip));
        Result result;
        result.roundTripMs = roundTrip;
        machines.play(seconds, result);
        report(result);
        failures += !result.failure.empty();
    }
    return failures ? 1 : 0;
}
