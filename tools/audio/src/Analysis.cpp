/*
 * Reduces 16-bit samples to figures for level, ends, spectrum and clicks, then lays them out as a
 * text table. analyse measures one sound by itself, while compareAll needs the sonograms of the
 * whole list and so must run after it. formatTable only prints what both left in SoundStats;
 * before compareAll the nearest name is empty and its distance 0.
 */
#include "Analysis.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>

#include "Clicks.h"
#include "Sonogram.h"
#include "Synth.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr size_t kFrame = 1024;

// The floor keeps the logarithm finite: silence reads -180 dB.
double toDb(double linear) { return 20.0 * std::log10(std::max(linear, 1e-9)); }

}  // namespace

SoundStats analyse(const std::string& name, const std::vector<int16_t>& pcm, unsigned sampleRate) {
    SoundStats s;
    s.name = name;
    // An empty sound keeps its name and zeros, which also guards the divisions and front() below.
    if (pcm.empty()) return s;
    s.seconds = static_cast<double>(pcm.size()) / sampleRate;
    std::vector<double> x(pcm.size());
    double peak = 0.0, sumSq = 0.0, sum = 0.0;
    for (size_t i = 0; i < pcm.size(); ++i) {
        // Dividing by 32768 maps the lowest sample to exactly -1, while 32767 stays just under 1.
        x[i] = pcm[i] / 32768.0;
        peak = std::max(peak, std::fabs(x[i]));
        sumSq += x[i] * x[i];
        sum += x[i];
        if (pcm[i] == 32767 || pcm[i] == -32768) ++s.clipped;
    }
    s.peakDb = toDb(peak);
    s.rmsDb = toDb(std::sqrt(sumSq / x.size()));
    s.loudnessDb = synth::shortTermLoudness(x, sampleRate);
    s.dcOffset = sum / x.size();
    // At 44100 Hz this is 1323 samples; a shorter sound is measured whole.
    const size_t tail = std::min(x.size(), static_cast<size_t>(0.03 * sampleRate));
    double tailSq = 0.0;
    for (size_t i = x.size() - tail; i < x.size(); ++i) tailSq += x[i] * x[i];
    s.tailDb = toDb(std::sqrt(tailSq / std::max<size_t>(tail, 1)));
    s.firstSample = pcm.front();
    s.lastSample = pcm.back();

    std::vector<double> power(kFrame / 2, 0.0);
    std::vector<std::complex<double>> frame(kFrame);
    // Frames overlap by half, and the last ones are filled up with zeros.
    for (size_t from = 0; from < x.size(); from += kFrame / 2) {
        for (size_t i = 0; i < kFrame; ++i) {
            // A Hann window fades the frame's ends, whose jumps would otherwise smear over the
            // spectrum. Overlapping weights add up to 1, as 0.5 and 0.5 at i = 256 and 768.
            const double w = 0.5 - 0.5 * std::cos(2.0 * kPi * i / kFrame);
            frame[i] = from + i < x.size() ? x[from + i] * w : 0.0;
        }
        sonogram::fft(frame);
        for (size_t k = 0; k < kFrame / 2; ++k) power[k] += std::norm(frame[k]);
    }
    // The tiny start value avoids dividing by zero for digital silence.
    double total = 1e-30, weightedHz = 0.0, low = 0.0, high = 0.0;
    const double binHz = static_cast<double>(sampleRate) / kFrame;
    // Bin 0 is skipped because it holds the constant offset, which dcOffset covers.
    for (size_t k = 1; k < kFrame / 2; ++k) {
        const double hz = k * binHz;
        total += power[k];
        weightedHz += power[k] * hz;
        if (hz < 60.0) low += power[k];
        if (hz > 8000.0) high += power[k];
    }
    s.centroidHz = weightedHz / total;
    s.lowShare = low / total;
    s.highShare = high / total;
    s.picture = sonogram::analyse(pcm.data(), pcm.size(), sampleRate);
    s.clickRatio = clicks::worst(pcm.data(), pcm.size(), sampleRate, &s.clicks).ratio;
    return s;
}

// Compares every pair. On a tie the earlier sound stays, and a lone sound keeps an empty name and
// 1e9.
void compareAll(std::vector<SoundStats>& all) {
    for (SoundStats& a : all) {
        a.nearestDistance = 1e9;
        for (const SoundStats& b : all) {
            // Compares addresses, not names, so two sounds with the same name still count as
            // neighbours.
            if (&a == &b) continue;
            const double d = sonogram::distance(a.picture, b.picture);
            if (d < a.nearestDistance) {
                a.nearestDistance = d;
                a.nearest = b.name;
            }
        }
    }
}

std::string formatTable(const std::vector<SoundStats>& all) {
    std::string out =
        "name          secs   peak dB  rms dB  loud dB  tail dB  dc        first  last  clip  clicks (worst)  centroid  <60Hz  >8kHz  nearest (distance)\n";
    char line[256];
    for (const SoundStats& s : all) {
        std::snprintf(line, sizeof line,
                      "%-12s %5.2f  %7.2f %7.2f  %7.2f  %7.1f  %+.5f  %5d %5d  %4d  %6d (%4.1f)  %6.0f Hz  %4.1f%%  %4.1f%%  %s (%.1f)\n",
                      s.name.c_str(), s.seconds, s.peakDb, s.rmsDb, s.loudnessDb, s.tailDb, s.dcOffset, s.firstSample,
                      s.lastSample, s.clipped, s.clicks, s.clickRatio, s.centroidHz, 100.0 * s.lowShare, 100.0 * s.highShare,
                      s.nearest.c_str(), s.nearestDistance);
        out += line;
    }
    return out;
}
