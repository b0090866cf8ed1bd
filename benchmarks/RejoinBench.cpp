// How long a partner gone from a network game takes to come back to it: the real
// network session (the match under rollback) over real NetSessions (ENet) on 127.0.0.1.
// A game is played up to a given step, faster than real time, straight between the two
// machines; the joiner then leaves it and the host holds it. A new joiner then connects
// through the tests' UDP relay at a given round trip, in real time (60 frames a second
// on both machines), proves the code, takes the game's history, runs it at once and
// plays on. Timed from its connect to both machines running fresh steps again, with the
// parts in between; a moment later it leaves, the host holds the game again, and the
// next comes.
// Build in Release (benchmarks/run.sh builds it).
//
//   rejoin-bench [TIMES [STEPS...]]     5 comebacks at 0 and 100 ms to games held near
//                                       step 300 and step 5000
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "heroinput/InputEvent.h"
#include "match/Match.h"
#include "net/NetPlay.h"
#include "net/NetSession.h"
#include "session/LocalSeat.h"
#include "session/NetworkSession.h"
#include "session/PartnerSeat.h"
#include "support/relay/UdpRelay.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kInputDelay = 2;
const int kRoundTripsMs[] = {0, 100};
// A little jitter on the line, as a real one has; no loss, so every figure is a comeback's.
constexpr double kJitter = 0.005;
// Players who stay put and only strike or use items: a game that lasts to its clock.
const InputEvent kStandingInputs[] = {ATTACK_PRESSED, ITEM1_PRESSED, ITEM2_PRESSED};
constexpr double kInputChance = 0.05;
// A maze whose heroes, standing, last the whole 90 s.
constexpr std::uint32_t kSeed = 3;
constexpr double kPatience = 20.0;
constexpr double kPlaySeconds = 0.25;
constexpr double kPoll = 0.0005;

double threadSeconds() {
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

struct Machine {
    explicit Machine(unsigned seed) : player(seed) {}
    NetSession connection;
    LocalSeat here;
    PartnerSeat there;
    std::unique_ptr<NetworkSession> game;
    std::mt19937 player;

    void makeGame(double now) {
        const bool host = connection.role() == NetSession::Role::kHost;
        game = std::make_unique<NetworkSession>(connection, kInputDelay, host ? static_cast<Seat&>(here) : there,
                                                host ? static_cast<Seat&>(there) : here);
        game->begin(now);
    }
    void frame(double now) {
        if (std::uniform_real_distribution<double>(0.0, 1.0)(player) < kInputChance)
            game->press(0, kStandingInputs[player() % std::size(kStandingInputs)]);
        game->update(now);
    }
    bool playing() const {
        return game && !game->holding() &&
               (game->state() == Session::State::kPlaying || game->state() == Session::State::kWaiting);
    }
    std::uint32_t step() const { return game->play()->step(); }
};

// One comeback's times, in ms from the rejoiner's connect.
struct Comeback {
    std::uint32_t heldAt = 0;
    double connected = 0.0;  // ENet's connection made
    double given = 0.0;      // code proved both ways and the whole history come
    double caughtUp = 0.0;   // the game so far run here
    double playing = 0.0;    // both machines running fresh steps
    double catchUpWall = 0.0;       // the rejoiner's run of the game so far
    double catchUpProcessor = 0.0;
    double hostResumeWall = 0.0;    // the host's frame that took the game up again
};

class HeldGame {
public:
    explicit HeldGame(std::string& failure) : failure(failure) {
        NetSession::Settings hosting;
        hosting.address = "127.0.0.1";
        hosting.port = 0;
        hosting.version = "bench";
        hosting.newSeed = [] { return kSeed; };
        std::string why;
        if (!host.connection.open(hosting, why)) failure = why;
        started = std::chrono::steady_clock::now();
    }

    // A game played to `steps` straight between the machines, as fast as they go; then
    // its joiner leaves and the host holds the game.
    bool playTo(std::uint32_t steps) {
        Machine joiner(2);
        if (!open(joiner, host.connection.port())) return false;
        if (!until([&] { return joiner.connection.state() == NetSession::State::kPartnered; }, [&] {
                host.connection.service();
                joiner.connection.service();
            }))
            return fail("the first joiner did not reach the host");
        host.connection.setReady(true);
        joiner.connection.setReady(true);
        if (!until([&] { return joiner.connection.state() == NetSession::State::kStarted &&
                                host.connection.state() == NetSession::State::kStarted; },
                   [&] {
                       host.connection.service();
                       joiner.connection.service();
                   }))
            return fail("the first game did not start");
        host.makeGame(clock);
        joiner.makeGame(clock);
        // The machines' own time runs a frame a pass, faster than the wall's.
        while (host.step() < steps || joiner.step() < steps) {
            clock += kFrame;
            host.frame(clock);
            joiner.frame(clock);
            if (!host.playing() || !joiner.playing()) return fail("the game ended before step " + std::to_string(steps));
        }
        joiner.game->leave();
        joiner.connection.leave();
        wallAtSwitch = wall();
        clockAtSwitch = clock;
        if (!until([&] { return host.game->holding(); }, [&] { host.frame(now()); }))
            return fail("the host did not hold the game");
        return true;
    }

    // A machine comes back through a line of this round trip, plays a second and leaves.
    bool comeBack(int roundTripMs, std::uint32_t seed, Comeback& times) {
        ImpairedPath::Settings line;
        line.delay = roundTripMs / 2000.0;
        line.jitter = roundTripMs > 0 ? kJitter : 0.0;
        UdpRelay relay(host.connection.port(), line, seed);
        if (!relay.ready()) return fail("no relay");
        times.heldAt = host.step();
        Machine back(seed);
        double hostNext = now(), backNext = hostNext + kFrame / 2;
        const double from = now();
        if (!open(back, relay.port())) return false;
        const auto ms = [&] { return (now() - from) * 1000.0; };
        // Both machines at 60 frames a second; the host's frames go on while it holds.
        const auto frames = [&] {
            relay.pump(now());
            back.connection.service();
            if (now() >= hostNext) {
                const bool held = host.game->holding();
                const auto wallFrom = std::chrono::steady_clock::now();
                host.frame(now());
                if (held && !host.game->holding())
                    times.hostResumeWall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallFrom).count();
                hostNext += kFrame;
            }
            if (back.game && now() >= backNext) {
                back.frame(now());
                backNext += kFrame;
            }
        };
        if (!until([&] { return back.connection.state() != NetSession::State::kConnecting; }, frames))
            return fail("the rejoiner did not reach the host");
        times.connected = ms();
        if (!until([&] { return back.connection.state() == NetSession::State::kStarted; }, frames))
            return fail("no history came: " + back.connection.problem());
        times.given = ms();
        const auto wallFrom = std::chrono::steady_clock::now();
        const double processorFrom = threadSeconds();
        back.makeGame(now());
        times.catchUpProcessor = threadSeconds() - processorFrom;
        times.catchUpWall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallFrom).count();
        times.caughtUp = ms();
        backNext = now();
        if (back.step() != times.heldAt) return fail("the rejoiner caught up to another step");
        const std::uint32_t resumedAt = times.heldAt;
        if (!until([&] { return host.playing() && back.playing() && host.step() > resumedAt && back.step() > resumedAt; },
                   frames))
            return fail("the two did not play on: " + host.connection.problem() + " / " + back.connection.problem());
        times.playing = ms();
        // A moment of play, then it leaves as the last one did: the game ends at its
        // clock only after every comeback.
        const double playUntil = now() + kPlaySeconds;
        until([&] { return now() >= playUntil; }, frames);
        if (!host.playing() || !back.playing()) return fail("the game did not go on");
        back.game->leave();
        back.connection.leave();
        if (!until([&] { return host.game->holding(); }, [&] {
                relay.pump(now());
                host.frame(now());
            }))
            return fail("the host did not hold the game again");
        return true;
    }

private:
    bool open(Machine& joiner, int port) {
        NetSession::Settings joining;
        joining.role = NetSession::Role::kJoin;
        joining.address = "127.0.0.1";
        joining.localAddress = "127.0.0.1";
        joining.port = port;
        joining.code = host.connection.joinCode();
        joining.version = "bench";
        std::string why;
        if (!joiner.connection.open(joining, why)) return fail(why);
        return true;
    }
    bool fail(const std::string& why) {
        failure = why;
        return false;
    }
    double wall() const { return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count(); }
    // The machines' time: after the fast start, the wall's.
    double now() const { return clockAtSwitch + wall() - wallAtSwitch; }
    bool until(const std::function<bool()>& done, const std::function<void()>& pump) const {
        const double limit = wall() + kPatience;
        while (wall() < limit) {
            pump();
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::duration<double>(kPoll));
        }
        return false;
    }

    std::string& failure;
    Machine host{1};
    std::chrono::steady_clock::time_point started;
    double clock = 0.0;
    double wallAtSwitch = 0.0;
    double clockAtSwitch = 0.0;
};

double median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double worst(const std::vector<double>& v) { return v.empty() ? 0.0 : *std::max_element(v.begin(), v.end()); }

}  // namespace

int main(int argc, char** argv) {
    const int times = argc > 1 ? std::atoi(argv[1]) : 5;
    std::vector<std::uint32_t> lengths;
    for (int i = 2; i < argc; ++i) lengths.push_back(static_cast<std::uint32_t>(std::atoi(argv[i])));
    if (lengths.empty()) lengths = {300, 5000};
    std::printf("%d comebacks each; input delay %d; %.0f ms jitter each way on a line with a round trip; "
                "median (worst), ms from the rejoiner's connect\n\n",
                times, kInputDelay, kJitter * 1000);
    std::printf("| Held at step | Round trip (ms) | Connected | Code proved, history come | Game so far run | "
                "Both playing again | Catch-up: ms wall / processor (steps per ms) | Host's frame taking it up (ms) |\n");
    std::printf("|---|---|---|---|---|---|---|---|\n");
    int failures = 0;
    for (const std::uint32_t steps : lengths) {
        std::string failure;
        HeldGame game(failure);
        if (failure.empty()) game.playTo(steps);
        for (const int roundTrip : kRoundTripsMs) {
            std::vector<double> connected, given, caughtUp, playing, wall, processor, perMs, hostFrame;
            std::uint32_t first = 0, last = 0;
            for (int i = 0; i < times && failure.empty(); ++i) {
                Comeback c;
                if (!game.comeBack(roundTrip, 100u + static_cast<std::uint32_t>(i), c)) break;
                if (i == 0) first = c.heldAt;
                last = c.heldAt;
                perMs.push_back(c.heldAt / (c.catchUpProcessor * 1000.0));
                connected.push_back(c.connected);
                given.push_back(c.given);
                caughtUp.push_back(c.caughtUp);
                playing.push_back(c.playing);
                wall.push_back(c.catchUpWall * 1000.0);
                processor.push_back(c.catchUpProcessor * 1000.0);
                hostFrame.push_back(c.hostResumeWall * 1000.0);
            }
            std::printf("| %u-%u | %d | %.1f (%.1f) | %.1f (%.1f) | %.1f (%.1f) | %.1f (%.1f) | %.2f / %.2f (%.0f) | %.2f (%.2f) |\n",
                        first, last, roundTrip, median(connected), worst(connected), median(given), worst(given),
                        median(caughtUp), worst(caughtUp), median(playing), worst(playing), median(wall),
                        median(processor), median(perMs), median(hostFrame), worst(hostFrame));
            std::fflush(stdout);
        }
        if (!failure.empty()) {
            std::printf("  failed: %s\n", failure.c_str());
            ++failures;
        }
    }
    return failures ? 1 : 0;
}
