#include "Clicks.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace clicks {

namespace {

// Neighbours this close belong to the same edge: a smoothed step spans a few samples.
constexpr size_t kSameEdge = 2;

// Largest value of every run of `span` values, in linear time (blockwise prefix and suffix maxima).
class RunMaxima {
public:
    RunMaxima(const std::vector<int>& values, size_t span) : span(span), prefix(values), suffix(values) {
        for (size_t i = 1; i < values.size(); ++i)
            if (i % span) prefix[i] = std::max(prefix[i], prefix[i - 1]);
        for (size_t i = values.size() - 1; i-- > 0;)
            if ((i + 1) % span) suffix[i] = std::max(suffix[i], suffix[i + 1]);
    }
    // Largest of values[first .. first + span - 1].
    int from(size_t first) const { return std::max(suffix[first], prefix[first + span - 1]); }

private:
    size_t span;
    std::vector<int> prefix, suffix;
};

}  // namespace

Click worst(const int16_t* pcm, size_t count, unsigned sampleRate, int* standingOut) {
    Click found;
    if (standingOut) *standingOut = 0;
    if (count < 2) return found;
    const size_t window = std::max<size_t>(static_cast<size_t>(kWindowSeconds * sampleRate), kSameEdge + 2);
    const size_t span = window - kSameEdge;
    // The steps, with a silent margin of a window on each side.
    std::vector<int> steps(count - 1 + 2 * window, 0);
    for (size_t i = 1; i < count; ++i) steps[window + i - 1] = std::abs(pcm[i] - pcm[i - 1]);
    const RunMaxima maxima(steps, span);
    for (size_t i = window; i < window + count - 1; ++i) {
        if (steps[i] < kQuietStep) continue;
        const int around = std::max(maxima.from(i - window), maxima.from(i + kSameEdge + 1));
        const double ratio = static_cast<double>(steps[i]) / (around + 1);
        if (ratio > kStandsOut && standingOut) ++*standingOut;
        if (ratio > found.ratio) found = {i - window + 1, steps[i], ratio};
    }
    return found;
}

}  // namespace clicks
