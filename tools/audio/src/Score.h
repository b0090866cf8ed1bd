// The music's score: patterns of notes per voice, arranged bar by bar, and its renderer.
#pragma once

#include <string>
#include <vector>

struct NoteEvent {
    enum class Voice { Lead, Harmony, Bass, Chords, Kick, Snare, Ghost, Hat, OpenHat };
    Voice voice;
    int step;      // sixteenths from the start of the loop
    int length;    // sixteenths
    int midi;
    double gain = 1.0;  // the bar's dynamic
};

struct Score {
    std::string title;
    double tempo = 120.0;
    int bars = 0;
    std::vector<NoteEvent> events;

    double stepSeconds() const { return 60.0 / tempo / 4.0; }
    double loopSeconds() const { return bars * 16 * stepSeconds(); }
};

// Reads the score text; on failure returns false with the reason and line in `error`.
bool parseScore(const std::string& text, Score& score, std::string& error);

enum class Part { Lead, Bass, Chords, Drums };
Part partOf(NoteEvent::Voice voice);

// One loop of the music, cut from the second of two rendered passes so the end flows into the start.
// Mastered (levelled) unless `only` picks one part, which then comes out raw to weigh the mix.
std::vector<double> renderMusic(const Score& score, double sampleRate, const Part* only = nullptr);
