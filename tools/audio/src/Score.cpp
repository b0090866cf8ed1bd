/*
 * Parses a text score into timed note events and renders them as a seamless loop. parseScore first
 * collects named one-bar patterns, then, after the "song" line, lays them out bar by bar as events
 * with absolute steps and a gain. renderMusic turns each event into synth layers through
 * instrument and mixes them into one buffer holding two passes of the loop. It returns the second
 * pass, mastered, or raw when a single part is asked for.
 */
#include "Score.h"

#include <cmath>
#include <map>
#include <sstream>

#include "Synth.h"

namespace {

constexpr int kStepsPerBar = 16;

using Voice = NoteEvent::Voice;

// The step counts from the start of the bar; the bar's own offset is added when the song is laid
// out. Several midi values sound together as a chord.
struct PatternNote {
    int step, length;
    std::vector<int> midi;  // empty: rest
};
using Pattern = std::vector<PatternNote>;

// Accepts a capital letter, an optional # or b, then a decimal octave that must be present. On
// failure midi is left untouched.
bool parseNoteName(const std::string& name, int& midi) {
    static const std::map<char, int> kSemitone = {{'C', 0}, {'D', 2}, {'E', 4}, {'F', 5}, {'G', 7}, {'A', 9}, {'B', 11}};
    if (name.empty() || !kSemitone.count(name[0])) return false;
    size_t i = 1;
    int semi = kSemitone.at(name[0]);
    if (i < name.size() && name[i] == '#') { ++semi; ++i; }
    else if (i < name.size() && name[i] == 'b') { --semi; ++i; }
    if (i >= name.size()) return false;
    int octave = 0;
    for (; i < name.size(); ++i) {
        if (name[i] < '0' || name[i] > '9') return false;
        octave = octave * 10 + (name[i] - '0');
    }
    // C4 gives 12 * 5 + 0 = 60 and Bb3 gives 12 * 4 + 10 = 58. An accidental may cross the octave:
    // Cb4 is 59.
    midi = 12 * (octave + 1) + semi;
    return true;
}

// Splits "[a b]x4 c" into tokens with the groups written out.
bool expandGroups(const std::string& body, std::vector<std::string>& out, std::string& error) {
    // An opening bracket becomes a token of its own, but a closing one gets a space only in front,
    // so that "]x4" stays together with its count.
    std::string spaced;
    for (char c : body) {
        if (c == '[') spaced += " [ ";
        else if (c == ']') spaced += " ]";
        else spaced += c;
    }
    std::istringstream in(spaced);
    // The bottom list is the result, and each open group collects its tokens in a list above it.
    // Closing a group appends it to the list below, so nested repeats multiply: "[[a]x2 b]x2"
    // becomes a a b a a b.
    std::vector<std::vector<std::string>> stack(1);
    std::string token;
    while (in >> token) {
        if (token == "[") {
            stack.emplace_back();
        } else if (token[0] == ']') {
            if (stack.size() < 2) { error = "']' without '['"; return false; }
            int times = 1;
            // A bare "]" repeats once. atoi yields 0 for text that is no number, which the next
            // check rejects.
            if (token.size() > 2 && token[1] == 'x') times = std::atoi(token.c_str() + 2);
            if (times < 1) { error = "bad repeat " + token; return false; }
            // Copied before the pop, which destroys the list on top of the stack.
            std::vector<std::string> group = stack.back();
            stack.pop_back();
            for (int t = 0; t < times; ++t) stack.back().insert(stack.back().end(), group.begin(), group.end());
        } else {
            stack.back().push_back(token);
        }
    }
    // Anything above the bottom list is a group that was never closed.
    if (stack.size() != 1) { error = "'[' without ']'"; return false; }
    out = stack[0];
    return true;
}

// Each token is notes, a colon and a length in steps, with "+" joining the notes of a chord and
// "r" for a rest. Notes follow one another without gaps: "C4:4 r:4 [E4:2 G4:2]x2" starts them at
// steps 0, 4, 8, 10, 12 and 14 and fills 16.
bool parseMelodic(const std::string& body, Pattern& pattern, std::string& error) {
    std::vector<std::string> tokens;
    if (!expandGroups(body, tokens, error)) return false;
    int step = 0;
    for (const std::string& token : tokens) {
        const size_t colon = token.find(':');
        if (colon == std::string::npos) { error = "no length in " + token; return false; }
        // A missing or unreadable length becomes 0 and fails the check below.
        const int length = std::atoi(token.c_str() + colon + 1);
        if (length < 1) { error = "bad length in " + token; return false; }
        PatternNote note{step, length, {}};
        const std::string names = token.substr(0, colon);
        // A rest keeps its midi list empty: it makes no event but still moves the step on.
        if (names != "r") {
            std::istringstream parts(names);
            std::string name;
            while (std::getline(parts, name, '+')) {
                int midi = 0;
                if (!parseNoteName(name, midi)) { error = "bad note " + name; return false; }
                note.midi.push_back(midi);
            }
        }
        pattern.push_back(note);
        step += length;
    }
    // A pattern must fill its bar exactly, so no note is written across a bar line and the next
    // bar starts on time.
    if (step != kStepsPerBar) { error = "pattern fills " + std::to_string(step) + " steps, not 16"; return false; }
    return true;
}

// Reads three lanes parted by "/", in the order kick, snare, hats, with one character per step.
// Hits are added lane by lane, so they are not sorted by step.
bool parseDrums(const std::string& body, std::vector<std::pair<int, Voice>>& hits, std::string& error) {
    std::istringstream in(body);
    std::string lane;
    int laneIndex = 0;
    std::vector<std::string> lanes;
    while (std::getline(in, lane, '/')) {
        std::istringstream trim(lane);
        std::string cells;
        // Drops the spaces around a lane. Reading stops at a space, so a lane split inside its 16
        // cells fails the length check.
        trim >> cells;
        lanes.push_back(cells);
    }
    if (lanes.size() != 3) { error = "drums need kick / snare / hats"; return false; }
    for (const std::string& cells : lanes) {
        if (cells.size() != kStepsPerBar) { error = "drum lane is not 16 steps: " + cells; return false; }
        for (int s = 0; s < kStepsPerBar; ++s) {
            const char c = cells[s];
            if (c == '.') continue;
            Voice v;
            // A letter counts only in its own lane: a 'k' in the snare lane is an error, not a
            // kick.
            if (laneIndex == 0 && c == 'k') v = Voice::Kick;
            else if (laneIndex == 1 && c == 's') v = Voice::Snare;
            else if (laneIndex == 1 && c == 'g') v = Voice::Ghost;
            else if (laneIndex == 2 && c == 'h') v = Voice::Hat;
            else if (laneIndex == 2 && c == 'o') v = Voice::OpenHat;
            else { error = std::string("unknown drum '") + c + "'"; return false; }
            hits.emplace_back(s, v);
        }
        ++laneIndex;
    }
    return true;
}

}  // namespace

// Bars and events are added to what score already holds, so pass a fresh one. After a failure it
// keeps everything read up to the faulty line.
bool parseScore(const std::string& text, Score& score, std::string& error) {
    std::map<std::string, Pattern> lead, harmony, bass, chords;
    std::map<std::string, std::vector<std::pair<int, Voice>>> drums;
    std::istringstream lines(text);
    std::string line;
    int lineNo = 0;
    bool inSong = false;
    // Dynamics hold from the bar that marks them until the next mark, as on paper.
    static const std::map<std::string, double> kDynamics = {{"p", 0.5}, {"mp", 0.63}, {"mf", 0.8}, {"f", 1.0}};
    // Lives outside the line loop so that a mark carries over to later bars; a song without marks
    // plays at full gain.
    double dynamic = 1.0;
    // Returns false so that callers can record the reason and leave in one statement.
    auto fail = [&](const std::string& why) {
        error = "line " + std::to_string(lineNo) + ": " + why;
        return false;
    };
    auto addPattern = [](const std::string& which, const std::map<std::string, Pattern>& table, const std::string& name,
                         Voice voice, int barStep, std::vector<NoteEvent>& events, std::string& why) {
        // A dash keeps the voice silent for this bar; an unknown name is an error.
        if (name == "-") return true;
        const auto found = table.find(name);
        if (found == table.end()) { why = "no " + which + " pattern " + name; return false; }
        for (const PatternNote& n : found->second)
            for (int midi : n.midi) events.push_back({voice, barStep + n.step, n.length, midi});
        return true;
    };

    while (std::getline(lines, line)) {
        // Blank and comment lines count too, so that errors give the line number as seen in the
        // text.
        ++lineNo;
        const size_t first = line.find_first_not_of(" \t\r");
        // A '#' opens a comment only as the first visible character, which leaves sharps such as
        // F#4 alone.
        if (first == std::string::npos || line[first] == '#') continue;
        std::istringstream in(line);
        std::string word;
        in >> word;
        if (!inSong) {
            std::string rest;
            std::getline(in, rest);
            // From here on each line is a bar, so the patterns must be defined before this word.
            if (word == "song") { inSong = true; continue; }
            if (word == "title") { score.title = rest.substr(rest.find_first_not_of(' ')); continue; }
            if (word == "tempo") { score.tempo = std::atof(rest.c_str()); continue; }
            // The first colon ends the pattern's name; later ones belong to the note lengths, as
            // in "lead A: C4:16".
            const size_t colon = rest.find(':');
            if (colon == std::string::npos) return fail("expected NAME: after " + word);
            std::istringstream nameIn(rest.substr(0, colon));
            std::string name;
            nameIn >> name;
            const std::string body = rest.substr(colon + 1);
            std::string why;
            std::map<std::string, Pattern>* table = word == "lead"     ? &lead
                                                    : word == "harmony" ? &harmony
                                                    : word == "bass"    ? &bass
                                                    : word == "chords"  ? &chords
                                                                        : nullptr;
            if (table) {
                // Parsed into a local first, so the table only receives complete patterns.
                Pattern p;
                if (!parseMelodic(body, p, why)) return fail(why);
                (*table)[name] = p;
            } else if (word == "drums") {
                if (!parseDrums(body, drums[name], why)) return fail(why);
            } else {
                return fail("unknown word " + word);
            }
            continue;
        }
        std::string names[4] = {word};
        // The first word, already read, is the lead; bass, chords and drums follow in that order.
        if (!(in >> names[1] >> names[2] >> names[3])) return fail("a bar needs lead bass chords drums");
        int repeat = 1;
        std::string harmonyName = "-", extra;
        while (in >> extra) {
            // The extras may come in any order: a dynamic mark, a repeat such as x2, or else a
            // harmony pattern. Dynamics are tested first, so a harmony named "p" or one starting
            // with 'x' cannot be chosen.
            if (kDynamics.count(extra)) {
                dynamic = kDynamics.at(extra);
            } else if (extra[0] != 'x') {
                harmonyName = extra;
            } else if ((repeat = std::atoi(extra.c_str() + 1)) < 1) {
                return fail("bad repeat " + extra);
            }
        }
        for (int r = 0; r < repeat; ++r) {
            // score.bars counts the bars already laid out, so the fourth bar starts at step 48.
            const int barStep = score.bars * kStepsPerBar;
            const size_t barStart = score.events.size();
            std::string why;
            if (!addPattern("lead", lead, names[0], Voice::Lead, barStep, score.events, why) ||
                !addPattern("bass", bass, names[1], Voice::Bass, barStep, score.events, why) ||
                !addPattern("chords", chords, names[2], Voice::Chords, barStep, score.events, why) ||
                !addPattern("harmony", harmony, harmonyName, Voice::Harmony, barStep, score.events, why))
                return fail(why);
            if (names[3] != "-") {
                const auto found = drums.find(names[3]);
                if (found == drums.end()) return fail("no drums pattern " + names[3]);
                // Drum sounds have fixed pitch and duration, so the length 1 and midi 0 are only
                // placeholders.
                for (const auto& hit : found->second) score.events.push_back({hit.second, barStep + hit.first, 1, 0});
            }
            // Covers just the events this bar added, drums included: under "mf" they all get 0.8.
            for (size_t i = barStart; i < score.events.size(); ++i) score.events[i].gain = dynamic;
            ++score.bars;
        }
    }
    // Rejecting an empty song keeps the loop from having no length.
    if (score.bars == 0) { error = "the song has no bars"; return false; }
    return true;
}

namespace {

using synth::Layer;
using synth::Wave;

// The instruments: a bright pulse lead with its echo, a triangle bass, thin pulse chords, noise drums.
std::vector<Layer> instrument(const NoteEvent& e, double stepSeconds) {
    // Pitch and span matter only to the melodic voices; the drum cases ignore both.
    const double hz = synth::noteHz(e.midi);
    const double span = e.length * stepSeconds;
    switch (e.voice) {
        case Voice::Lead:
            // At tempo 120 a step lasts 0.125 s, so the echo enters 0.375 s after the note. For
            // notes near the end of the loop it falls into the next pass.
            return {
                Layer::tone(Wave::Pulse, hz).pulse(0.25).hold(span - 0.02).adsr(0.004, 0.15, 0.6, 0.07)
                    .vibrato(5.5, 0.15, 0.2).lowpass(4500).gain(0.30),
                // A dotted-eighth echo gives the lone lead some room.
                Layer::tone(Wave::Pulse, hz).at(3 * stepSeconds).pulse(0.5).hold(span - 0.02)
                    .adsr(0.004, 0.15, 0.6, 0.07).lowpass(2200).gain(0.08),
            };
        case Voice::Harmony:
            return {Layer::tone(Wave::Pulse, hz).pulse(0.5).hold(span - 0.03).adsr(0.03, 0.2, 0.7, 0.12)
                        .vibrato(5.0, 0.12, 0.25).lowpass(2400).gain(0.15)};
        case Voice::Bass:
            return {
                Layer::tone(Wave::Triangle, hz).hold(span * 0.85).adsr(0.003, 0.08, 0.85, 0.03).gain(0.20),
                Layer::tone(Wave::Pulse, hz).pulse(0.5).hold(span * 0.85).adsr(0.003, 0.08, 0.7, 0.03)
                    .lowpass(500).gain(0.06),
            };
        case Voice::Chords:
            return {Layer::tone(Wave::Pulse, hz).pulse(0.125).hold(span * 0.8).adsr(0.002, 0.09, 0.15, 0.03)
                        .lowpass(3500).gain(0.22)};
        case Voice::Kick:
            return {Layer::tone(Wave::Sine, 160, 45).sweep(0.06, 0.6).hold(0.16).adsr(0.002, 0.16, 0.0, 0.02)
                        .saturate(0.6).gain(0.56)};
        case Voice::Snare:
        case Voice::Ghost: {
            // A ghost note is the same snare with both layers at 35 percent.
            const double g = e.voice == Voice::Ghost ? 0.35 : 1.0;
            return {
                Layer::noise().hold(0.13).adsr(0.002, 0.13, 0.0, 0.02).bandpass(2000, 0, 0.6).gain(0.33 * g),
                Layer::tone(Wave::Triangle, 200, 160).hold(0.06).adsr(0.002, 0.06, 0.0, 0.01).gain(0.22 * g),
            };
        }
        case Voice::Hat:
            return {Layer::noise().hold(0.03).adsr(0.002, 0.03, 0.0, 0.01).highpass(7000).gain(0.12)};
        case Voice::OpenHat:
            return {Layer::noise().hold(0.14).adsr(0.002, 0.14, 0.0, 0.02).highpass(6500).gain(0.095)};
    }
    return {};
}

}  // namespace

// Harmony is weighed together with the lead; the default gathers the five drum voices.
Part partOf(NoteEvent::Voice voice) {
    switch (voice) {
        case Voice::Lead:
        case Voice::Harmony: return Part::Lead;
        case Voice::Bass: return Part::Bass;
        case Voice::Chords: return Part::Chords;
        default: return Part::Drums;
    }
}

std::vector<double> renderMusic(const Score& score, double sampleRate, const Part* only) {
    const double step = score.stepSeconds();
    // Both passes are placed by this whole number of samples, so they line up exactly. One bar at
    // tempo 120 lasts 2 s, or 88200 samples at 44100 Hz.
    const long loop = std::lround(score.loopSeconds() * sampleRate);
    // Room for notes of the second pass to ring beyond its end, outside the part returned.
    const long tail = static_cast<long>(2.0 * sampleRate);
    std::vector<double> buffer(2 * loop + tail, 0.0);
    // Two passes: the second begins with the first's ringing tails, exactly as the loop will.
    for (int pass = 0; pass < 2; ++pass) {
        for (size_t i = 0; i < score.events.size(); ++i) {
            const NoteEvent& e = score.events[i];
            // Skipping leaves the index i unchanged, so a part rendered alone gets the same noise
            // seeds as in the full mix.
            if (only && partOf(e.voice) != *only) continue;
            // Each start is rounded from its absolute step, so rounding errors do not add up along
            // the loop.
            const long at = pass * loop + std::lround(e.step * step * sampleRate);
            uint32_t seed = 1;
            for (Layer layer : instrument(e, step)) {
                layer.level *= e.gain;
                layer.seed = static_cast<uint32_t>(i) * 2654435761u + seed++;  // same noise in both passes
                synth::render(layer, buffer, sampleRate, at);
            }
        }
    }
    // Returned before mastering, which would scale each part by its own gain and hide their
    // balance.
    if (only) return std::vector<double>(buffer.begin() + loop, buffer.begin() + 2 * loop);
    synth::Master master;
    master.peakDb = -9.7;     // under -9 dB once the encoder's error is added; effects play over it
    master.loudnessDb = -19.0;  // under the effects, so they read clearly over it
    // Fades would touch only the outer edges of the two-pass buffer, not the seam of the loop.
    master.fadeIn = master.fadeOut = 0.0;
    master.knee = 0.6;
    // Runs over the whole buffer before the cut, so that the DC filter has already settled when
    // the returned pass begins.
    synth::finish(buffer, sampleRate, master);
    // Dropping what rings past the second pass loses nothing: the first pass left the same tail at
    // the start of this stretch.
    return std::vector<double>(buffer.begin() + loop, buffer.begin() + 2 * loop);
}
