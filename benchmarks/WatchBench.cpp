// A network game played in real time on 127.0.0.1 while 0, 1, 2 and 4 machines watch it,
// all in this one process: the host's and the joiner's real network sessions over real
// NetSessions (ENet), and each watcher's watching game over its own. The players press
// random keys as in the tests, 60 frames a second on the wall clock; a game that ends
// early is followed by the next, started as the titles start it, and watched as well.
// For each number of watchers N, a game without watchers runs beside the watched one in
// the same loop, so the machine's other load weighs on both alike: the processor time
// each host spends (its game and its connection, measured on this thread around the
// host's calls only) per second of play, the difference per watcher, and what each
// watcher receives (ENet's count plus UDP's and IPv4's 28 bytes a datagram) and sends. Build in Release (benchmarks/run.sh builds it).
//
//   watch-bench [SECONDS [WATCHERS...]]     30 s of game with 1, 2 and 4 watchers
#include <time.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "net/NetSession.h"
#include "session/LocalSeat.h"
#include "session/NetworkSession.h"
#include "session/PartnerSeat.h"
#include "session/WatchSession.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kInputDelay = 2;
constexpr double kInputChance = 0.15;
constexpr int kUdpIpBytes = 28;
constexpr double kMeetSeconds = 30.0;
const char* const kVersion = "bench";

using Clock = std::chrono::steady_clock;

double threadSeconds() {
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double since(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

struct Player {
    explicit Player(unsigned seed) : presses(seed) {}
    NetSession connection;
    LocalSeat here;
    PartnerSeat there;
    std::unique_ptr<NetworkSession> game;
    std::mt19937 presses;
    std::uniform_real_distribution<double> chance{0.0, 1.0};

    void frame(double now) {
        if (!game) return connection.service();
        if (chance(presses) < kInputChance) game->press(0, static_cast<InputEvent>(2 * (presses() % 4) + presses() % 2));
        game->update(now);
    }
};

struct Watcher {
    NetSession connection;
    std::unique_ptr<WatchSession> game;
    void frame(double now) {
        // Back on the title after a game, it waits for the next one.
        if (game && game->state() != Session::State::kPlaying && game->state() != Session::State::kWaiting) {
            game.reset();
            connection.backToTitle();
        }
        if (!game && connection.state() == NetSession::State::kStarted) {
            game = std::make_unique<WatchSession>(connection);
            game->begin(now);
        }
        if (game) game->update(now);
        else connection.service();
    }
};

// One network game and its watchers: the host, its partner and `count` watchers.
struct Table {
    explicit Table(int count) : count(count) {}
    const int count;
    Player host{1}, joiner{2};
    std::vector<std::unique_ptr<Watcher>> watchers;
    Clock::time_point start;
    double next = 0.0;
    // Steps of the games before the one running now, and the games begun.
    long stepsBefore = 0;
    int games = 0;
    // Measured: the host's processor time, all of it and its connection's between frames.
    double hostCpu = 0.0, hostNet = 0.0;
    // Steps received and not yet run, and steps behind the host's game, summed over frames.
    double behind = 0.0, behindHost = 0.0;
    long behindSamples = 0;
    long steps0 = 0;
    std::vector<std::uint32_t> received0, datagrams0, sent0, sentDatagrams0;

    void pumpAll() {
        host.connection.service();
        joiner.connection.service();
        for (auto& w : watchers) w->connection.service();
    }
    bool wait(const std::function<bool()>& done) {
        const Clock::time_point from = Clock::now();
        while (!done() && since(from) < kMeetSeconds) {
            pumpAll();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    bool playing() const {
        return host.connection.state() == NetSession::State::kStarted &&
               joiner.connection.state() == NetSession::State::kStarted;
    }
    // Everyone in, the first game begun.
    bool open() {
        NetSession::Settings hosting;
        hosting.role = NetSession::Role::kHost;
        hosting.address = "127.0.0.1";
        hosting.port = 0;
        hosting.version = kVersion;
        hosting.newSeed = [] { return 2027u; };
        std::string why;
        if (!host.connection.open(hosting, why)) {
            std::fprintf(stderr, "cannot host: %s\n", why.c_str());
            return false;
        }
        NetSession::Settings joining;
        joining.role = NetSession::Role::kJoin;
        joining.address = "127.0.0.1";
        joining.port = host.connection.port();
        joining.code = host.connection.joinCode();
        joining.version = kVersion;
        for (int i = 0; i < count; ++i) {
            watchers.push_back(std::make_unique<Watcher>());
            NetSession::Settings watching = joining;
            watching.watch = true;
            if (!watchers.back()->connection.open(watching, why) ||
                !wait([&] { return watchers.back()->connection.state() == NetSession::State::kPartnered; })) {
                std::fprintf(stderr, "watcher %d did not come in\n", i);
                return false;
            }
        }
        if (!joiner.connection.open(joining, why) ||
            !wait([&] { return joiner.connection.state() == NetSession::State::kPartnered; })) {
            std::fprintf(stderr, "the joiner did not come in\n");
            return false;
        }
        start = Clock::now();
        return nextGame();
    }
    bool nextGame() {
        for (Player* p : {&host, &joiner}) {
            p->connection.backToTitle();
            p->connection.setReady(true);
        }
        if (!wait([&] { return playing(); })) {
            std::fprintf(stderr, "the game did not start: %s\n", host.connection.problem().c_str());
            return false;
        }
        for (Player* p : {&host, &joiner}) {
            const bool hosts = p == &host;
            p->game = std::make_unique<NetworkSession>(p->connection, kInputDelay,
                                                       hosts ? static_cast<Seat&>(p->here) : p->there,
                                                       hosts ? static_cast<Seat&>(p->there) : p->here);
            p->game->begin(since(start));
        }
        ++games;
        return true;
    }
    long steps() const { return stepsBefore + host.game->match()->steps; }
    void startMeasuring() {
        steps0 = steps();
        for (auto& w : watchers) {
            received0.push_back(w->connection.bytesReceived());
            datagrams0.push_back(w->connection.datagramsReceived());
            sent0.push_back(w->connection.bytesSent());
            sentDatagrams0.push_back(w->connection.datagramsSent());
        }
    }
    // One pass of the loop: the connections serviced, and a frame of every machine when due.
    bool tick(bool measuring) {
        const double now = since(start);
        const bool frame = now >= next;
        const double cpu = threadSeconds();
        host.connection.service();
        const double serviced = threadSeconds();
        if (frame) host.frame(now);
        if (measuring) {
            hostNet += serviced - cpu;
            hostCpu += threadSeconds() - cpu;
        }
        joiner.connection.service();
        if (frame) {
            next += kFrame;
            joiner.frame(now);
            for (auto& w : watchers) {
                w->frame(now);
                // (Only while both run one game: a new game's first steps are not the watcher's.)
                if (measuring && w->game && w->game->match() &&
                    host.game->match()->steps >= w->game->match()->steps) {
                    behind += w->game->behind();
                    behindHost += host.game->match()->steps - w->game->match()->steps;
                    ++behindSamples;
                }
            }
        }
        if (host.game->state() == Session::State::kFinished && joiner.game->state() == Session::State::kFinished) {
            stepsBefore += host.game->match()->steps;
            return nextGame();
        }
        // A game that ended by a fall goes on to the next; one broken does not count.
        return host.game->state() != Session::State::kBroken && host.game->state() != Session::State::kLeft;
    }
};

struct Figures {
    double hostCpuMsPerSecond[2] = {0.0, 0.0};
    double hostNetMsPerSecond[2] = {0.0, 0.0};
    double stepsPerSecond[2] = {0.0, 0.0};
    int games[2] = {0, 0};
    double toWatcherBytes = 0.0, toWatcherDatagrams = 0.0;
    double fromWatcherBytes = 0.0;
    double behindSteps = 0.0, behindHostSteps = 0.0;
    bool ok = false;
};

// A game without watchers and one with `count`, side by side in one loop, so whatever
// else the machine does weighs on both alike: the difference is the watchers'.
Figures run(int count, double seconds) {
    Figures figures;
    Table alone(0), watched(count);
    if (!alone.open() || !watched.open()) return figures;
    // The first seconds let every watcher settle in; then the rest is measured.
    const double settle = 2.0;
    const Clock::time_point from = Clock::now();
    bool measuring = false;
    double measureFrom = 0.0;
    bool going = true;
    for (long pass = 0; going && since(from) < settle + seconds; ++pass) {
        if (!measuring && since(from) >= settle) {
            measuring = true;
            measureFrom = since(from);
            alone.startMeasuring();
            watched.startMeasuring();
        }
        // By turns first, so neither always meets the caches the other left.
        Table& first = pass % 2 ? alone : watched;
        Table& second = pass % 2 ? watched : alone;
        going = first.tick(measuring) && second.tick(measuring);
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    if (!going) {
        std::fprintf(stderr, "a game stopped: %s / %s\n", alone.host.connection.problem().c_str(),
                     watched.host.connection.problem().c_str());
        return figures;
    }
    const double measured = since(from) - measureFrom;
    Table* tables[2] = {&alone, &watched};
    for (int t = 0; t < 2; ++t) {
        figures.hostCpuMsPerSecond[t] = tables[t]->hostCpu * 1000.0 / measured;
        figures.hostNetMsPerSecond[t] = tables[t]->hostNet * 1000.0 / measured;
        figures.stepsPerSecond[t] = (tables[t]->steps() - tables[t]->steps0) / measured;
        figures.games[t] = tables[t]->games;
    }
    const std::size_t n = watched.watchers.size();
    for (std::size_t i = 0; i < n; ++i) {
        const NetSession& c = watched.watchers[i]->connection;
        const double datagrams = c.datagramsReceived() - watched.datagrams0[i];
        figures.toWatcherDatagrams += datagrams / measured / n;
        figures.toWatcherBytes += (c.bytesReceived() - watched.received0[i] + kUdpIpBytes * datagrams) / measured / n;
        figures.fromWatcherBytes +=
            (c.bytesSent() - watched.sent0[i] + kUdpIpBytes * (c.datagramsSent() - watched.sentDatagrams0[i])) / measured / n;
    }
    figures.behindSteps = watched.behindSamples ? watched.behind / watched.behindSamples : 0.0;
    figures.behindHostSteps = watched.behindSamples ? watched.behindHost / watched.behindSamples : 0.0;
    figures.ok = true;
    return figures;
}

}  // namespace

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::atof(argv[1]) : 30.0;
    std::vector<int> counts;
    for (int i = 2; i < argc; ++i) counts.push_back(std::atoi(argv[i]));
    if (counts.empty()) counts = {1, 2, 4};
    std::printf("Each row: a game with no watcher and one with N, side by side (games begun; steps a second).\n");
    std::printf("%-3s %13s %13s %13s %13s %13s %12s %12s %12s %8s %12s\n", "N", "games", "steps/s", "host ms/s",
                "host net ms/s", "extra ms/s/N", "to one B/s", "datagrams/s", "from one B/s", "in hand", "behind host");
    for (const int count : counts) {
        const Figures f = run(count, seconds);
        if (!f.ok) {
            std::printf("%-3d the games did not run through the measure\n", count);
            continue;
        }
        char games[32], steps[32], cpu[32], net[32];
        std::snprintf(games, sizeof games, "%d | %d", f.games[0], f.games[1]);
        std::snprintf(steps, sizeof steps, "%.1f | %.1f", f.stepsPerSecond[0], f.stepsPerSecond[1]);
        std::snprintf(cpu, sizeof cpu, "%.2f | %.2f", f.hostCpuMsPerSecond[0], f.hostCpuMsPerSecond[1]);
        std::snprintf(net, sizeof net, "%.2f | %.2f", f.hostNetMsPerSecond[0], f.hostNetMsPerSecond[1]);
        std::printf("%-3d %13s %13s %13s %13s %13.3f %12.0f %12.1f %12.0f %8.1f %12.1f\n", count, games, steps, cpu, net,
                    (f.hostCpuMsPerSecond[1] - f.hostCpuMsPerSecond[0]) / count, f.toWatcherBytes, f.toWatcherDatagrams,
                    f.fromWatcherBytes, f.behindSteps, f.behindHostSteps);
    }
    return 0;
}
