/*
 * Turns the time of sending into times of arrival, drawing every chance from one seeded generator,
 * so equal settings, seeds and calls give equal results.
 */
#include "support/relay/ImpairedPath.h"

#include <algorithm>

double ImpairedPath::oneWay() {
    const double spread = settings.jitter > 0 ? std::uniform_real_distribution<double>(-1.0, 1.0)(random) : 0.0;
    return std::max(0.0, settings.delay + spread * settings.jitter);
}

std::vector<double> ImpairedPath::arrivals(double now) {
    std::vector<double> times;
    if (chance() < settings.loss) return times;
    const int copies = chance() < settings.duplicate ? 2 : 1;
    for (int i = 0; i < copies; ++i) {
        double at = now + oneWay();
        // With a delay of 100 ms and jitter of 20 ms, a held packet takes at least 130 ms and an
        // ordinary one at most 120 ms.
        if (chance() < settings.reorder) at += settings.jitter + kHoldBack;
        times.push_back(at);
    }
    return times;
}

double ImpairedPath::reliableArrival(double now) {
    double at = now + oneWay();
    while (chance() < settings.loss) at += 2.0 * settings.delay + kHoldBack;
    lastReliable = std::max(lastReliable, at);
    return lastReliable;
}
