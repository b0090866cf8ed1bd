// A network game played in real time on 127.0.0.1 while 0, 1, 2 and 4 machines watch it,
// all in this one process: the host's and the joiner's real network sessions over real
// NetSessions (ENet), and each watcher's watching game over its own. The players press
// random keys as in the tests, 60 frames a second on the wall clock; a game that ends
// early is followed by the next, started as the titles start it, and watched as well.
// For each number of watchers: the processor time the host's machine spends (its game
// and its connection, measured on this thread around the host's calls only) per second
// of play, and what each watcher receives (ENet's count plus UDP's and IPv4's 28 bytes a
// datagram) and sends. Build in Release (benchmarks/run.sh builds it).
//
//   watch-bench [SECONDS [WATCHERS...]]     30 s of game with 0 1 2 4 watchers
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

struct Figures {
    double hostCpuMsPerSecond = 0.0;
    // Of it, the connection serviced between frames, where the watchers' sealing and
    // sending falls nearly always (the loop services it 2000 times a second).
    double hostNetMsPerSecond = 0.0;
    double toWatcherBytes = 0.0, toWatcherDatagrams = 0.0;
    double fromWatcherBytes = 0.0;
    double behindSteps = 0.0;
    double stepsPerSecond = 0.0;
    int games = 0;
    bool ok = false;
};

Figures run(int watcherCount, double seconds) {
    Figures figures;
    Player host(1), joiner(2);
    NetSession::Settings hosting;
    hosting.role = NetSession::Role::kHost;
    hosting.address = "127.0.0.1";
    hosting.port = 0;
    hosting.version = kVersion;
    hosting.newSeed = [] { return 2027u; };
    std::string why;
    if (!host.connection.open(hosting, why)) {
        std::fprintf(stderr, "cannot host: %s\n", why.c_str());
        return figures;
    }
    NetSession::Settings joining;
    joining.role = NetSession::Role::kJoin;
    joining.address = "127.0.0.1";
    joining.port = host.connection.port();
    joining.code = host.connection.joinCode();
    joining.version = kVersion;
    std::vector<std::unique_ptr<Watcher>> watchers;
    const auto pumpAll = [&] {
        host.connection.service();
        joiner.connection.service();
        for (auto& w : watchers) w->connection.service();
    };
    const auto wait = [&](const std::function<bool()>& done) {
        const Clock::time_point from = Clock::now();
        while (!done() && since(from) < kMeetSeconds) {
            pumpAll();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    };
    for (int i = 0; i < watcherCount; ++i) {
        watchers.push_back(std::make_unique<Watcher>());
        NetSession::Settings watching = joining;
        watching.watch = true;
        if (!watchers.back()->connection.open(watching, why) ||
            !wait([&] { return watchers.back()->connection.state() == NetSession::State::kPartnered; })) {
            std::fprintf(stderr, "watcher %d did not come in\n", i);
            return figures;
        }
    }
    if (!joiner.connection.open(joining, why) ||
        !wait([&] { return joiner.connection.state() == NetSession::State::kPartnered; })) {
        std::fprintf(stderr, "the joiner did not come in\n");
        return figures;
    }
    host.connection.setReady(true);
    joiner.connection.setReady(true);
    if (!wait([&] { return host.connection.state() == NetSession::State::kStarted &&
                           joiner.connection.state() == NetSession::State::kStarted; })) {
        std::fprintf(stderr, "the game did not start\n");
        return figures;
    }
    const Clock::time_point start = Clock::now();
    const auto begin = [&] {
        for (Player* p : {&host, &joiner}) {
            const bool hosts = p == &host;
            p->game = std::make_unique<NetworkSession>(p->connection, kInputDelay,
                                                       hosts ? static_cast<Seat&>(p->here) : p->there,
                                                       hosts ? static_cast<Seat&>(p->there) : p->here);
            p->game->begin(since(start));
        }
    };
    begin();
    int games = 1;
    // Steps of the games before the one running now.
    long stepsBefore = 0;
    std::vector<std::uint32_t> received0, datagrams0, sent0, sentDatagrams0;
    bool measuring = false;
    int steps0 = 0;
    double hostCpu = 0.0, hostNet = 0.0, measureFrom = 0.0;
    double behind = 0.0;
    long behindSamples = 0;
    // The first seconds let every watcher settle in; then the rest is measured.
    const double settle = 2.0;
    double next = 0.0;
    while (since(start) < settle + seconds) {
        const double now = since(start);
        if (!measuring && now >= settle) {
            measuring = true;
            measureFrom = now;
            steps0 = static_cast<int>(stepsBefore + host.game->match()->steps);
            for (auto& w : watchers) {
                received0.push_back(w->connection.bytesReceived());
                datagrams0.push_back(w->connection.datagramsReceived());
                sent0.push_back(w->connection.bytesSent());
                sentDatagrams0.push_back(w->connection.datagramsSent());
            }
        }
        const double cpu = threadSeconds();
        host.connection.service();
        const double serviced = threadSeconds();
        if (now >= next) host.frame(now);
        if (measuring) {
            hostNet += serviced - cpu;
            hostCpu += threadSeconds() - cpu;
        }
        joiner.connection.service();
        if (now >= next) {
            next += kFrame;
            joiner.frame(now);
            for (auto& w : watchers) {
                w->frame(now);
                if (measuring && w->game) {
                    behind += w->game->behind();
                    ++behindSamples;
                }
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(500));
        if (host.game->state() == Session::State::kFinished && joiner.game->state() == Session::State::kFinished) {
            // Both back on the title; both hold start for the next game.
            stepsBefore += host.game->match()->steps;
            for (Player* p : {&host, &joiner}) {
                p->connection.backToTitle();
                p->connection.setReady(true);
            }
            if (!wait([&] { return host.connection.state() == NetSession::State::kStarted &&
                                   joiner.connection.state() == NetSession::State::kStarted; }))
                break;
            begin();
            ++games;
        }
    }
    figures.games = games;
    const double measured = since(start) - measureFrom;
    figures.hostCpuMsPerSecond = hostCpu * 1000.0 / measured;
    figures.hostNetMsPerSecond = hostNet * 1000.0 / measured;
    for (std::size_t i = 0; i < watchers.size(); ++i) {
        const NetSession& c = watchers[i]->connection;
        const double datagrams = c.datagramsReceived() - datagrams0[i];
        figures.toWatcherDatagrams += datagrams / measured / watchers.size();
        figures.toWatcherBytes += (c.bytesReceived() - received0[i] + kUdpIpBytes * datagrams) / measured / watchers.size();
        figures.fromWatcherBytes +=
            (c.bytesSent() - sent0[i] + kUdpIpBytes * (c.datagramsSent() - sentDatagrams0[i])) / measured / watchers.size();
    }
    figures.stepsPerSecond = (stepsBefore + host.game->match()->steps - steps0) / measured;
    figures.behindSteps = behindSamples ? behind / behindSamples : 0.0;
    // A game that ended by a fall counts as well: the measure ran through it.
    figures.ok = host.game->state() != Session::State::kBroken && host.game->state() != Session::State::kLeft;
    if (!figures.ok)
        std::fprintf(stderr, "the game stopped: %s / %s\n", host.connection.problem().c_str(), joiner.connection.problem().c_str());
    return figures;
}

}  // namespace

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::atof(argv[1]) : 30.0;
    std::vector<int> counts;
    for (int i = 2; i < argc; ++i) counts.push_back(std::atoi(argv[i]));
    if (counts.empty()) counts = {0, 1, 2, 4};
    std::printf("%-9s %6s %14s %14s %14s %18s %14s %14s %14s\n", "watchers", "games", "host steps/s", "host cpu ms/s",
                "of it net ms/s",
                "to a watcher B/s", "datagrams/s", "from it B/s", "behind steps");
    for (const int count : counts) {
        const Figures f = run(count, seconds);
        if (!f.ok) {
            std::printf("%-9d the game did not run through the measure\n", count);
            continue;
        }
        std::printf("%-9d %6d %14.1f %14.2f %14.2f %18.0f %14.1f %14.0f %14.1f\n", count, f.games, f.stepsPerSecond,
                    f.hostCpuMsPerSecond, f.hostNetMsPerSecond,
                    f.toWatcherBytes, f.toWatcherDatagrams, f.fromWatcherBytes, f.behindSteps);
    }
    return 0;
}
