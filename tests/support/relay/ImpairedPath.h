#pragma once

#include <cstdint>
#include <random>
#include <vector>

// One direction of a bad network, decided packet by packet from a seeded generator:
// a fixed delay, jitter around it, loss, duplication and reordering, each settable.
// The tests' in-memory network and the UDP relay both use it.
class ImpairedPath {
public:
    struct Settings {
        double delay = 0.0;      // one way, in seconds
        double jitter = 0.0;     // each packet's delay varies by up to this much either way
        double loss = 0.0;       // chance a packet is lost
        double duplicate = 0.0;  // chance a packet arrives twice
        double reorder = 0.0;    // chance a packet is held back long enough to be overtaken
    };
    // Held-back packets wait this much longer than the longest ordinary delay.
    static constexpr double kHoldBack = 0.030;

    ImpairedPath(const Settings& settings, std::uint32_t seed) : settings(settings), random(seed) {}

    // When a packet sent at `now` arrives: no time if lost, two if doubled.
    std::vector<double> arrivals(double now);
    // When a reliable message sent at `now` arrives: never lost (a loss costs a resend
    // one round trip later), never ahead of the one sent before it.
    double reliableArrival(double now);

    const Settings& config() const { return settings; }

private:
    double chance() { return std::uniform_real_distribution<double>(0.0, 1.0)(random); }
    double oneWay();

    Settings settings;
    std::mt19937 random;
    double lastReliable = 0.0;
};
