// What a forger on the path costs the host: one-byte packets announced as a million
// fragments, forged as the partner's, against a partnered host on 127.0.0.1. Prints
// the processor time the host's servicing takes per second, quiet and flooded.
#include <time.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>

#include "net/NetSession.h"
#include "support/EnetForger.h"
#include "support/relay/UdpRelay.h"

namespace {

using Clock = std::chrono::steady_clock;

double threadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

}  // namespace

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::atof(argv[1]) : 3.0;
    const int perSecond = argc > 2 ? std::atoi(argv[2]) : 10000;
    NetSession host, joiner;
    NetSession::Settings hosting;
    hosting.address = "127.0.0.1";
    hosting.port = 0;
    hosting.version = "flood";
    std::string why;
    if (!host.open(hosting, why)) return std::fprintf(stderr, "%s\n", why.c_str()), 1;
    UdpRelay relay(host.port(), ImpairedPath::Settings(), 1);
    EnetForger asJoiner;
    relay.watch = [&](bool toHost, const std::vector<std::uint8_t>& bytes) {
        if (toHost) asJoiner.watch(bytes);
    };
    NetSession::Settings joining = hosting;
    joining.role = NetSession::Role::kJoin;
    joining.port = relay.port();
    joining.localAddress = "127.0.0.1";
    joining.code = host.joinCode();
    if (!joiner.open(joining, why)) return std::fprintf(stderr, "%s\n", why.c_str()), 1;
    const Clock::time_point start = Clock::now();
    double hostCpu = 0.0;
    const auto pass = [&] {
        relay.pump(since(start));
        const double before = threadSeconds();
        host.service();
        hostCpu += threadSeconds() - before;
        joiner.service();
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    };
    while (joiner.state() != NetSession::State::kPartnered && since(start) < 10.0) pass();
    if (joiner.state() != NetSession::State::kPartnered || !asJoiner.ready()) return std::fprintf(stderr, "no partner\n"), 1;
    for (int phase = 0; phase < 2; ++phase) {
        hostCpu = 0.0;
        const Clock::time_point from = Clock::now();
        long sent = 0;
        while (since(from) < seconds) {
            while (phase == 1 && sent < since(from) * perSecond) {
                // Each a new packet: a new number within ENet's reliable windows.
                relay.forge(true, asJoiner.fragmentStart(1u << 20, 1u << 20, 1, static_cast<std::uint16_t>(1 + sent % 20000)));
                ++sent;
            }
            pass();
        }
        std::printf("%s: the host's servicing took %.1f %% of a core (%ld forged datagrams, %.0f a second); host %s, joiner %s, %d dropped\n",
                    phase == 0 ? "quiet" : "flooded", 100.0 * hostCpu / seconds, sent, sent / seconds,
                    host.state() == NetSession::State::kPartnered ? "partnered" : "not partnered",
                    joiner.state() == NetSession::State::kPartnered ? "partnered" : "not partnered", host.dropped());
    }
    return 0;
}
