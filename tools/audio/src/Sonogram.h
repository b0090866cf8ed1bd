// A coarse picture of a sound over time and pitch, to tell sounds apart as a listener would.
// Shared by the audio tool's report and the asset tests, so both measure alike the same way.
#pragma once

#include <array>
#include <complex>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace sonogram {

constexpr size_t kBands = 16;  // half-octave bands from 62.5 Hz to 16 kHz

struct Sonogram {
    std::vector<std::array<double, kBands>> frames;  // dB below the loudest cell, floored
    double centroidHz = 0.0;                         // over the whole sound, by energy
};

// In-place radix-2 transform; the size must be a power of two.
void fft(std::vector<std::complex<double>>& a);

Sonogram analyse(const int16_t* pcm, size_t count, unsigned sampleRate);

// Mean difference in dB over the cells where either sound is heard, both started together;
// a sound that goes on while the other has stopped counts against the other's silence.
double distance(const Sonogram& a, const Sonogram& b);

}  // namespace sonogram
