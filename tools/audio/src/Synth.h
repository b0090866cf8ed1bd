// A small subtractive chip synthesiser: layered oscillators with envelopes, sweeps and filters.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace synth {

enum class Wave { Sine, Triangle, Saw, Pulse, Noise };
enum class FilterMode { None, LowPass, BandPass, HighPass };

// Fixed-seed generator so that every render is byte-identical.
class Rng {
public:
    explicit Rng(uint32_t seed) : state(seed ? seed : 0x9e3779b9u) {}
    uint32_t next();
    double bipolar();  // -1..1
private:
    uint32_t state;
};

// One voice of a sound: an oscillator shaped by an envelope, pitch movement and a filter.
// Built with chained setters so a recipe reads as a sentence.
struct Layer {
    Wave wave = Wave::Sine;
    double start = 0.0;        // seconds after the sound begins
    double length = 0.2;       // seconds until the release starts
    double attack = 0.003, decay = 0.1, sustain = 1.0, release = 0.05;
    double freq = 440.0, freqEnd = 0.0;  // Hz; for noise, the sample-and-hold rate
    double sweepTime = 0.0;    // 0: the whole note
    double sweepCurve = 1.0;   // below 1 the pitch moves fast first, above 1 slow first
    double duty = 0.5;
    std::vector<double> arpNotes;  // semitone offsets stepped through
    double arpStep = 0.0;
    bool arpPluck = false;     // each arpeggio step restarts a short pluck envelope
    double stepDecay = 0.08, stepGlide = 0.0;
    double vibRate = 0.0, vibDepth = 0.0, vibDelay = 0.0;  // depth in semitones
    double tremRate = 0.0, tremDepth = 0.0;
    bool tremSquare = false;
    FilterMode filter = FilterMode::None;
    double cutoff = 1000.0, cutoffEnd = 0.0, q = 0.707;
    double wahRate = 0.0, wahDepth = 0.0;  // depth in octaves
    double highPassHz = 0.0;
    double drive = 0.0;        // soft saturation before the filter
    double level = 1.0;
    double detuneCents = 0.0;
    uint32_t seed = 1;

    static Layer tone(Wave w, double hz, double hzEnd = 0.0);
    static Layer noise(double holdRate = 0.0);

    Layer& at(double s) { start = s; return *this; }
    Layer& hold(double s) { length = s; return *this; }
    Layer& adsr(double a, double d, double s, double r) { attack = a; decay = d; sustain = s; release = r; return *this; }
    Layer& sweep(double seconds, double curve = 1.0) { sweepTime = seconds; sweepCurve = curve; return *this; }
    Layer& pulse(double d) { duty = d; return *this; }
    Layer& arp(std::vector<double> notes, double step) { arpNotes = std::move(notes); arpStep = step; return *this; }
    Layer& pluck(double decaySeconds, double glideSemitones = 0.0) { arpPluck = true; stepDecay = decaySeconds; stepGlide = glideSemitones; return *this; }
    Layer& vibrato(double hz, double semitones, double delay = 0.0) { vibRate = hz; vibDepth = semitones; vibDelay = delay; return *this; }
    Layer& tremolo(double hz, double depth, bool square = false) { tremRate = hz; tremDepth = depth; tremSquare = square; return *this; }
    Layer& lowpass(double hz, double hzEnd = 0.0, double res = 0.707) { filter = FilterMode::LowPass; cutoff = hz; cutoffEnd = hzEnd; q = res; return *this; }
    Layer& bandpass(double hz, double hzEnd = 0.0, double res = 1.0) { filter = FilterMode::BandPass; cutoff = hz; cutoffEnd = hzEnd; q = res; return *this; }
    Layer& highpass(double hz, double hzEnd = 0.0, double res = 0.707) { filter = FilterMode::HighPass; cutoff = hz; cutoffEnd = hzEnd; q = res; return *this; }
    Layer& wah(double hz, double octaves) { wahRate = hz; wahDepth = octaves; return *this; }
    Layer& cutLows(double hz) { highPassHz = hz; return *this; }
    Layer& saturate(double amount) { drive = amount; return *this; }
    Layer& gain(double g) { level = g; return *this; }
    Layer& detune(double cents) { detuneCents = cents; return *this; }
    Layer& noiseSeed(uint32_t s) { seed = s; return *this; }

    double end() const { return start + length + release; }
};

// Adds the layer into buffer (mono, sampleRate), starting at sample offset.
void render(const Layer& layer, std::vector<double>& buffer, double sampleRate, long offset = 0);

double noteHz(double midiNote);

// Removes DC, fades the ends and scales to the loudness target without passing peakDb.
struct Master {
    double peakDb = -1.0;
    double loudnessDb = -9.0;   // ceiling on the loudest weighted 100 ms window
    double fadeIn = 0.002, fadeOut = 0.008;
    double knee = 0.0;  // above this share of the peak, peaks are rounded off to reach the loudness; 0: off
    double maxLiftDb = 60.0;  // how far past plain peak scaling the rounding may lift the sound
};
void finish(std::vector<double>& buffer, double sampleRate, const Master& master);

// Weighted short-term loudness (dB) of the loudest 100 ms window: treble counts more than bass, as to the ear.
double shortTermLoudness(const std::vector<double>& buffer, double sampleRate);

}  // namespace synth
