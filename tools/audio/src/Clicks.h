// Clicks: a step from one sample to the next that stands out from every other step
// around it, as when a note is cut off or starts away from silence. Shared by the audio
// tool's report and the asset tests, so both count alike.
#pragma once

#include <cstddef>
#include <cstdint>

namespace clicks {

// Steps smaller than this (1 % of full scale) are never heard as clicks.
constexpr int kQuietStep = 327;
// A step more than this many times any other step within the window stands out.
constexpr double kStandsOut = 1.5;
constexpr double kWindowSeconds = 0.010;

struct Click {
    size_t at = 0;          // index of the sample after the step
    int step = 0;           // the step's size
    double ratio = 0.0;     // against the largest other step around it
};

// The step that stands out most (ratio 0 when no step is above kQuietStep), and how many stand out.
Click worst(const int16_t* pcm, size_t count, unsigned sampleRate, int* standingOut = nullptr);

}  // namespace clicks
