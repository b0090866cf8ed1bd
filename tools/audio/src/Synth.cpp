/*
 * Synthesises sound layers and masters the mixed result. render runs one layer sample by sample,
 * from pitch and oscillator through drive, filters and tremolo, and adds it to a buffer, so layers
 * mix by repeated calls. finish comes after all layers: it removes DC, fades the edges, and sets
 * the gain from the measured loudness and peak. The noise depends only on the layer's seed, so the
 * same input gives the same sound.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>

namespace synth {

namespace {

constexpr double kPi = 3.14159265358979323846;
// Seconds of fade at each edge of an arpeggio's plucked step.
constexpr double kNoteEdge = 0.003;

// Smooths the jump of a saw or pulse edge so high notes do not alias into a hiss.
double polyBlep(double phase, double dt) {
    // The correction runs from -1 to 0 just after the wrap and from 0 to 1 just before it.
    // Subtracted from a saw, it pulls both sides of the jump to 0.
    if (phase < dt) {
        const double x = phase / dt;
        return x + x - x * x - 1.0;
    }
    if (phase > 1.0 - dt) {
        const double x = (phase - 1.0) / dt;
        return x * x + x + x + 1.0;
    }
    return 0.0;
}

// Zero-delay state-variable filter: stays stable while its cutoff sweeps.
class Svf {
public:
    double process(double x, double cutoff, double q, double sampleRate, FilterMode mode) {
        // The tangent below grows without bound at half the sample rate, so the cutoff stops at
        // 0.45 of it: 21600 Hz at 48000 Hz.
        cutoff = std::clamp(cutoff, 10.0, sampleRate * 0.45);
        const double g = std::tan(kPi * cutoff / sampleRate);
        const double k = 1.0 / q;
        const double a1 = 1.0 / (1.0 + g * (g + k));
        const double a2 = g * a1;
        const double a3 = g * a2;
        const double v3 = x - ic2;
        const double v1 = a1 * ic1 + a2 * v3;
        const double v2 = ic2 + a2 * ic1 + a3 * v3;
        ic1 = 2.0 * v1 - ic1;
        ic2 = 2.0 * v2 - ic2;
        switch (mode) {
            case FilterMode::LowPass: return v2;
            case FilterMode::BandPass: return v1 * k;  // unity gain at the centre
            case FilterMode::HighPass: return x - k * v1 - v2;
            case FilterMode::None: break;
        }
        return x;
    }
private:
    // Memory of the filter between samples, so each signal needs its own Svf.
    double ic1 = 0.0, ic2 = 0.0;
};

// Rises linearly, then falls along a square curve to the sustain level: halfway through the decay
// with sustain 0.6 it is 0.6 + 0.4 * 0.25 = 0.7.
double envelopeBeforeRelease(const Layer& l, double t) {
    if (t < l.attack) return t / l.attack;
    const double u = (t - l.attack) / std::max(l.decay, 1e-6);
    if (u < 1.0) return l.sustain + (1.0 - l.sustain) * (1.0 - u) * (1.0 - u);
    return l.sustain;
}

double envelope(const Layer& l, double t) {
    if (t < l.length) return envelopeBeforeRelease(l, t);
    const double u = (t - l.length) / std::max(l.release, 1e-6);
    if (u >= 1.0) return 0.0;
    // The release starts from the level reached at length, even in mid-attack, so the volume does
    // not jump.
    return envelopeBeforeRelease(l, l.length) * (1.0 - u) * (1.0 - u);
}

}  // namespace

// A xorshift generator. Zero maps to itself, so the state must start non-zero.
uint32_t Rng::next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
}

// The top 24 bits give values from -1 up to, but not including, 1.
double Rng::bipolar() { return (next() >> 8) / 8388608.0 - 1.0; }

Layer Layer::tone(Wave w, double hz, double hzEnd) {
    Layer l;
    l.wave = w;
    l.freq = hz;
    l.freqEnd = hzEnd;
    return l;
}

// For noise, freq is how often a new random value is drawn; each value is held in between.
Layer Layer::noise(double holdRate) {
    Layer l;
    l.wave = Wave::Noise;
    l.freq = holdRate;
    return l;
}

double noteHz(double midiNote) { return 440.0 * std::pow(2.0, (midiNote - 69.0) / 12.0); }

// Adds to the buffer without clearing or growing it; whatever falls outside is cut off.
void render(const Layer& l, std::vector<double>& buffer, double sampleRate, long offset) {
    const long first = offset + std::lround(l.start * sampleRate);
    const long count = std::lround((l.length + l.release) * sampleRate);
    Rng rng(l.seed);
    Svf svf;
    double phase = 0.0, held = rng.bipolar();
    double hpIn = 0.0, hpOut = 0.0;
    const double hpR = l.highPassHz > 0.0 ? std::exp(-2.0 * kPi * l.highPassHz / sampleRate) : 0.0;
    const double sweepTime = l.sweepTime > 0.0 ? l.sweepTime : l.length;
    const double detune = std::pow(2.0, l.detuneCents / 1200.0);
    // Makes a full-scale input of 1 come out as 1 again after the drive.
    const double driveNorm = l.drive > 0.0 ? std::tanh(1.0 + l.drive) : 1.0;

    for (long i = 0; i < count; ++i) {
        const long at = first + i;
        if (at < 0) continue;
        if (at >= static_cast<long>(buffer.size())) break;
        const double t = i / sampleRate;
        double amp = envelope(l, t) * l.level;
        double freq = l.freq;
        if (l.freqEnd > 0.0 && l.freq > 0.0) {
            // The pitch moves by equal ratios, not equal steps in hertz: halfway from 160 to 45 Hz
            // it is about 85 Hz.
            const double u = std::pow(std::min(t / sweepTime, 1.0), l.sweepCurve);
            freq = l.freq * std::pow(l.freqEnd / l.freq, u);
        }
        double semis = 0.0;
        if (l.arpStep > 0.0 && !l.arpNotes.empty()) {
            // Once the steps run out, the last note is held.
            const size_t step = std::min(static_cast<size_t>(t / l.arpStep), l.arpNotes.size() - 1);
            const double tau = t - step * l.arpStep;
            semis += l.arpNotes[step];
            if (l.arpPluck) {
                // Faded in and out at each step's edges: a pluck cut off mid-swing clicks.
                const bool lastStep = step + 1 == l.arpNotes.size();
                // The last step may outlast arpStep, where this fade would turn negative.
                const double out = lastStep ? 1.0 : std::min((l.arpStep - tau) / kNoteEdge, 1.0);
                amp *= std::min(tau / kNoteEdge, 1.0) * out * std::exp(-tau / l.stepDecay);
                semis += l.stepGlide * std::min(tau / l.arpStep, 1.0);
            }
        }
        if (l.vibRate > 0.0 && t > l.vibDelay) {
            const double since = t - l.vibDelay;
            // The depth is in semitones and grows over 0.08 s, so the vibrato does not set in
            // abruptly.
            semis += l.vibDepth * std::min(since / 0.08, 1.0) * std::sin(2.0 * kPi * l.vibRate * since);
        }
        freq *= std::pow(2.0, semis / 12.0) * detune;
        const double dt = freq / sampleRate;

        double x = 0.0;
        switch (l.wave) {
            case Wave::Sine: x = std::sin(2.0 * kPi * phase); break;
            case Wave::Triangle: {
                // The quarter-cycle shift makes the triangle start at 0 and rise, like the sine.
                const double p = std::fmod(phase + 0.25, 1.0);
                x = 1.0 - 4.0 * std::fabs(p - 0.5);
                break;
            }
            case Wave::Saw: x = 2.0 * phase - 1.0 - polyBlep(phase, dt); break;
            case Wave::Pulse: {
                x = phase < l.duty ? 1.0 : -1.0;
                // Smooths the rising edge at phase 0 and the falling edge at duty, whose phase is
                // wrapped back into 0 to 1.
                x += polyBlep(phase, dt) - polyBlep(std::fmod(phase - l.duty + 1.0, 1.0), dt);
                // With duty 0.25 the levels become 1.5 and -0.5, which average to 0.
                x -= 2.0 * l.duty - 1.0;  // keep narrow pulses free of DC
                break;
            }
            case Wave::Noise:
                // With no hold rate, or one at or above the sample rate, each sample gets a new
                // value.
                if (freq <= 0.0 || dt >= 1.0) held = rng.bipolar();
                x = held;
                break;
        }
        phase += dt;
        if (phase >= 1.0) {
            phase -= std::floor(phase);
            if (l.wave == Wave::Noise) held = rng.bipolar();
        }

        if (l.drive > 0.0) x = std::tanh(x * (1.0 + l.drive)) / driveNorm;
        if (l.filter != FilterMode::None) {
            double cutoff = l.cutoff;
            // Glides by equal ratios over length and stays at cutoffEnd during the release.
            if (l.cutoffEnd > 0.0) cutoff *= std::pow(l.cutoffEnd / l.cutoff, std::min(t / l.length, 1.0));
            // wahDepth is in octaves up and down.
            if (l.wahRate > 0.0) cutoff *= std::pow(2.0, l.wahDepth * std::sin(2.0 * kPi * l.wahRate * t));
            x = svf.process(x, cutoff, l.q, sampleRate, l.filter);
        }
        if (l.highPassHz > 0.0) {
            hpOut = hpR * (hpOut + x - hpIn);
            hpIn = x;
            x = hpOut;
        }
        if (l.tremRate > 0.0) {
            double lfo = std::sin(2.0 * kPi * l.tremRate * t);
            if (l.tremSquare) lfo = std::tanh(5.0 * lfo);  // rounded edges: no clicks
            // Swings the volume between full and 1 - tremDepth, never above the layer's level.
            amp *= 1.0 - l.tremDepth * (0.5 + 0.5 * lfo);
        }
        buffer[at] += x * amp;
    }
}

namespace {

// Rough ear weighting: bass rolled off below 80 Hz, treble above 1.5 kHz lifted by about 4 dB.
std::vector<double> weighted(const std::vector<double>& in, double sampleRate) {
    Svf lowCut, shelf;
    std::vector<double> out(in.size());
    for (size_t i = 0; i < in.size(); ++i) {
        const double y = lowCut.process(in[i], 80.0, 0.707, sampleRate, FilterMode::HighPass);
        out[i] = y + 0.6 * shelf.process(y, 1500.0, 0.707, sampleRate, FilterMode::HighPass);
    }
    return out;
}

}  // namespace

double shortTermLoudness(const std::vector<double>& buffer, double sampleRate) {
    const std::vector<double> w = weighted(buffer, sampleRate);
    const size_t window = static_cast<size_t>(0.1 * sampleRate);
    const size_t hop = window / 4;
    // Silence therefore measures -120 dB instead of minus infinity.
    double best = 1e-12;
    for (size_t from = 0; from < w.size(); from += hop) {
        const size_t to = std::min(from + window, w.size());
        double sum = 0.0;
        for (size_t i = from; i < to; ++i) sum += w[i] * w[i];
        best = std::max(best, sum / window);  // a short sound counts as quieter, as to the ear
        // Later windows would hold only part of this one's samples.
        if (to == w.size()) break;
    }
    return 10.0 * std::log10(best);
}

void finish(std::vector<double>& buffer, double sampleRate, const Master& master) {
    // DC blocker at about 20 Hz.
    const double r = 1.0 - 2.0 * kPi * 20.0 / sampleRate;
    double prevIn = 0.0, prevOut = 0.0;
    for (double& x : buffer) {
        const double y = x - prevIn + r * prevOut;
        prevIn = x;
        prevOut = y;
        x = y;
    }
    const size_t in = static_cast<size_t>(master.fadeIn * sampleRate);
    const size_t out = static_cast<size_t>(master.fadeOut * sampleRate);
    for (size_t i = 0; i < in && i < buffer.size(); ++i)
        buffer[i] *= 0.5 - 0.5 * std::cos(kPi * i / in);
    for (size_t i = 0; i < out && i < buffer.size(); ++i)
        buffer[buffer.size() - 1 - i] *= 0.5 - 0.5 * std::cos(kPi * i / out);

    const double ceiling = std::pow(10.0, master.peakDb / 20.0);
    // Measured after the DC filter and the fades, which both change the level.
    const double loud = shortTermLoudness(buffer, sampleRate);
    double peakIn = 1e-12;
    for (double x : buffer) peakIn = std::max(peakIn, std::fabs(x));
    const double byPeak = ceiling / peakIn;
    // Without a knee the gain stops where the peak meets the ceiling; with one it may go up to
    // maxLiftDb further, and the curve below bends the excess.
    const double byLoudness = std::min(std::pow(10.0, (master.loudnessDb - loud) / 20.0),
                                       byPeak * std::pow(10.0, (master.knee > 0.0 ? master.maxLiftDb : 0.0) / 20.0));
    if (master.knee > 0.0 && byLoudness > byPeak) {
        // Sample by sample, so a loop stays a loop: rare peaks bend smoothly under the ceiling.
        const double t = master.knee * ceiling;
        for (double& x : buffer) {
            const double a = std::fabs(x * byLoudness);
            // Linear up to t, then closing in on the ceiling with no corner at t. With a ceiling
            // of 0.327 and a knee of 0.6, t is 0.196 and a sample at 0.4 comes out near 0.316.
            const double y = a <= t ? a : t + (ceiling - t) * std::tanh((a - t) / (ceiling - t));
            x = std::copysign(y, x);
        }
    } else {
        for (double& x : buffer) x *= byLoudness;
    }
    double peak = 1e-12;
    for (double x : buffer) peak = std::max(peak, std::fabs(x));
    // Only ever turns down, as a last guard for the ceiling.
    if (peak > ceiling)
        for (double& x : buffer) x *= ceiling / peak;
}

}  // namespace synth
