/*
 * Reduces PCM to a grid of band levels over time and measures how far two such grids differ.
 * analyse windows overlapping frames, sends each through fft and sums the bins into half-octave
 * bands, then expresses every cell relative to the loudest one. Overall volume therefore hardly
 * affects distance, which compares cell by cell.
 */
#include "Sonogram.h"

#include <algorithm>
#include <cmath>
#include <complex>

namespace sonogram {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr size_t kFrame = 1024;
// At half a frame the overlapping Hann windows add up to one, so no moment is skipped.
constexpr size_t kHop = 512;
constexpr double kLowestHz = 62.5;
constexpr double kFloorDb = -50.0;  // quieter cells are silence to the ear under the game's music
}  // namespace

void fft(std::vector<std::complex<double>>& a) {
    const size_t n = a.size();
    // Reorders the input by reversed index bits: with 8 values, 1 (001) trades places with 4
    // (100). Testing i < j swaps each pair once.
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    for (size_t len = 2; len <= n; len <<= 1) {
        const std::complex<double> w = std::polar(1.0, -2.0 * kPi / len);
        for (size_t i = 0; i < n; i += len) {
            std::complex<double> wn(1.0);
            for (size_t k = 0; k < len / 2; ++k) {
                const std::complex<double> u = a[i + k], v = a[i + k + len / 2] * wn;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
                wn *= w;
            }
        }
    }
}

Sonogram analyse(const int16_t* pcm, size_t count, unsigned sampleRate) {
    Sonogram s;
    const double binHz = static_cast<double>(sampleRate) / kFrame;
    std::vector<std::complex<double>> frame(kFrame);
    // Tiny starting values keep silence from dividing by zero; its cells then end up at the floor.
    double loudest = 1e-30, total = 1e-30, weightedHz = 0.0;
    std::vector<std::array<double, kBands>> energy;
    for (size_t from = 0; from < count; from += kHop) {
        for (size_t i = 0; i < kFrame; ++i) {
            const double w = 0.5 - 0.5 * std::cos(2.0 * kPi * i / kFrame);
            frame[i] = from + i < count ? pcm[from + i] / 32768.0 * w : 0.0;
        }
        fft(frame);
        std::array<double, kBands> bands{};
        // Bin 0 is DC, whose logarithm would be infinite.
        for (size_t k = 1; k < kFrame / 2; ++k) {
            const double hz = k * binHz, e = std::norm(frame[k]);
            total += e;
            weightedHz += e * hz;
            // Two bands per octave: 1000 Hz is four octaves above 62.5 Hz and falls in band 8.
            // Energy outside the bands still counts towards the centroid.
            const double band = std::floor(2.0 * std::log2(hz / kLowestHz));
            if (band >= 0.0 && band < kBands) bands[static_cast<size_t>(band)] += e;
        }
        for (double e : bands) loudest = std::max(loudest, e);
        energy.push_back(bands);
    }
    s.centroidHz = weightedHz / total;
    for (const auto& bands : energy) {
        std::array<double, kBands> db;
        for (size_t b = 0; b < kBands; ++b) db[b] = std::max(10.0 * std::log10(bands[b] / loudest + 1e-30), kFloorDb);
        s.frames.push_back(db);
    }
    return s;
}

double distance(const Sonogram& a, const Sonogram& b) {
    const size_t frames = std::max(a.frames.size(), b.frames.size());
    double sum = 0.0;
    size_t heard = 0;
    for (size_t t = 0; t < frames; ++t)
        for (size_t band = 0; band < kBands; ++band) {
            const double x = t < a.frames.size() ? a.frames[t][band] : kFloorDb;
            const double y = t < b.frames.size() ? b.frames[t][band] : kFloorDb;
            // Shared silence is left out so that it does not dilute the mean.
            if (x <= kFloorDb && y <= kFloorDb) continue;
            sum += std::fabs(x - y);
            ++heard;
        }
    return heard ? sum / heard : 0.0;
}

}  // namespace sonogram
