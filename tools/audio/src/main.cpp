// Makes resources/sound/*.wav and the music from the recipes and the score, then measures them.
// Run from the project root: make-audio SCORE... (each score's music is named after its title)
#include <allegro5/allegro.h>
#include <allegro5/allegro_acodec.h>
#include <allegro5/allegro_audio.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <time.h>

#include "Analysis.h"
#include "Clicks.h"
#include "Effects.h"
#include "Output.h"
#include "Score.h"

namespace {

// Each rate is used both to render the samples and to label the file written from them. Feeding
// the two steps different values would play the sound at another speed and pitch, so both calls
// must keep sharing one constant.
constexpr unsigned kEffectRate = 44100;
constexpr unsigned kMusicRate = 44100;
constexpr float kMusicQuality = 0.6f;
const char* const kSoundDir = "resources/sound";
const char* const kMusicDir = "resources/music";
const char* const kReportPath = "tools/audio/REPORT.txt";

// Sounds heard in the same moments of play, which players took for one another; and the
// sounds that stand for different things where one sound once served both.
const char* const kConfusable[][2] = {
    {"minotaur", "zombie"}, {"goblin", "loot"}, {"spider", "medusa"}, {"gold", "loot"}, {"miss", "hurt"},
    {"kill", "hurt"}, {"kill", "gold"}, {"gear_sword", "gear_amulet"}, {"gear_sword", "gear_boots"},
    {"gear_amulet", "gear_boots"}, {"start", "swap"}, {"confirm", "heal"}, {"highscore", "gameover"},
};

// Returns the first entry with that name, or null if there is none. The pointer goes into the
// caller's vector, so it lasts only until that vector is changed.
const SoundStats* find(const std::vector<SoundStats>& all, const std::string& name) {
    for (const SoundStats& s : all)
        if (s.name == name) return &s;
    return nullptr;
}

std::string pairReport(const std::vector<SoundStats>& all) {
    std::string out = "pairs to tell apart (sonogram distance, centroids):";
    for (const auto& pair : kConfusable) {
        const SoundStats* a = find(all, pair[0]);
        const SoundStats* b = find(all, pair[1]);
        // A pair naming a sound that was not measured is left out without a message, so renaming
        // an effect means renaming it in kConfusable too, or its line vanishes from the report.
        if (!a || !b) continue;
        char item[128];
        // The names are padded to 11 characters, the length of gear_amulet, the longest in the
        // table, so that the numbers line up.
        std::snprintf(item, sizeof item, "\n  %-11s %-11s %5.1f dB   %5.0f Hz / %5.0f Hz", pair[0], pair[1],
                      sonogram::distance(a->picture, b->picture), a->centroidHz, b->centroidHz);
        out += item;
    }
    return out + "\n";
}

// What the game will hear: the file read back by Allegro, as 16-bit samples.
std::vector<int16_t> loadBack(const std::string& path, unsigned& rate) {
    ALLEGRO_SAMPLE* sample = al_load_sample(path.c_str());
    std::vector<int16_t> pcm;
    // An empty result is the failure signal both callers test for; rate is left as the caller set
    // it.
    if (!sample) return pcm;
    rate = al_get_sample_frequency(sample);
    // Allegro counts the length per channel, so the number of 16-bit values is that times the
    // channels.
    const size_t n = al_get_sample_length(sample) * al_get_channel_count(al_get_sample_channels(sample));
    // Any other sample depth leaves pcm empty and so counts as a failed read.
    if (al_get_sample_depth(sample) == ALLEGRO_AUDIO_DEPTH_INT16) {
        const int16_t* data = static_cast<const int16_t*>(al_get_sample_data(sample));
        // The samples are copied out here because the data belongs to the Allegro sample, which is
        // destroyed next.
        pcm.assign(data, data + n);
    }
    al_destroy_sample(sample);
    return pcm;
}

double milliseconds(clockid_t clock) {
    timespec t;
    clock_gettime(clock, &t);
    // For example, 2 s and 500,000,000 ns give 2000 + 500 = 2500 ms.
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// Wall time swells when the machine is busy, so the processor time of the load is kept too.
void timeDecode(const std::string& path, double& wall, double& cpu) {
    // The wall clock is read first here and last below, so its span encloses the processor time's.
    // The sample is freed after both readings, which keeps the freeing out of the figures.
    const double wall0 = milliseconds(CLOCK_MONOTONIC), cpu0 = milliseconds(CLOCK_PROCESS_CPUTIME_ID);
    ALLEGRO_SAMPLE* sample = al_load_sample(path.c_str());
    cpu = milliseconds(CLOCK_PROCESS_CPUTIME_ID) - cpu0;
    wall = milliseconds(CLOCK_MONOTONIC) - wall0;
    if (sample) al_destroy_sample(sample);
}

// Seconds either side of the loop point that its click count looks at.
constexpr double kSeamSpan = 0.05;

// Renders one score into resources/music/TITLE.ogg and reports on it: length, seam, clicks
// (over the whole file and across the loop point), encoding error, balance and sections.
bool makeMusic(const char* scorePath, double loudestEffect, std::string& report) {
    std::ifstream scoreFile(scorePath);
    std::stringstream scoreText;
    scoreText << scoreFile.rdbuf();
    Score score;
    std::string error;
    // A file that did not open skips the parser, so error stays empty and the message falls back
    // to "cannot read".
    if (!scoreFile || !parseScore(scoreText.str(), score, error)) {
        std::fprintf(stderr, "%s: %s\n", scorePath, error.empty() ? "cannot read" : error.c_str());
        return false;
    }
    // The title alone names the file, so two scores with the same title write to the same path and
    // the later one stays.
    const std::string musicPath = std::string(kMusicDir) + "/" + score.title + ".ogg";

    // The mix's balance: each part's level, raw, before mastering.
    std::string balance = "mix balance (raw rms):";
    // The order must match the enumerators of Part, since the index is cast straight to it.
    const char* const partNames[] = {"lead", "bass", "chords", "drums"};
    for (int p = 0; p < 4; ++p) {
        const Part part = static_cast<Part>(p);
        // Each part is a complete render of its own, so with the full mix below every score is
        // rendered five times.
        const std::vector<double> alone = renderMusic(score, kMusicRate, &part);
        double sq = 0.0;
        for (double v : alone) sq += v * v;
        char item[64];
        // Ten times the log of the mean square equals twenty times the log of the rms: a mean
        // square of 0.01 gives -20 dB. The added 1e-30 keeps a silent part at -300 dB instead of
        // minus infinity.
        std::snprintf(item, sizeof item, " %s %.1f dB", partNames[p], 10.0 * std::log10(sq / alone.size() + 1e-30));
        balance += item;
    }
    balance += "\n";

    const std::vector<int16_t> music = toPcm16(renderMusic(score, kMusicRate));
    if (!writeOgg(musicPath, music, kMusicRate, kMusicQuality, score.title)) {
        std::fprintf(stderr, "cannot write %s\n", musicPath.c_str());
        return false;
    }
    unsigned rate = 0;
    const std::vector<int16_t> decoded = loadBack(musicPath, rate);
    // Leaving here also protects the code below, which takes the first and last samples and
    // divides by counts based on the size.
    if (decoded.empty()) {
        std::fprintf(stderr, "cannot read back %s\n", musicPath.c_str());
        return false;
    }
    SoundStats musicStats = analyse("music", decoded, rate);
    musicStats.nearest = "-";
    // Seam: the jump from the last sample to the first, against the signal's own sample-to-sample steps.
    double meanStep = 0.0, maxStep = 0.0;
    for (size_t i = 1; i < decoded.size(); ++i) {
        // The subtraction is done in int, so even a step from -32768 to 32767 does not overflow.
        const double d = std::abs(decoded[i] - decoded[i - 1]);
        meanStep += d;
        maxStep = std::max(maxStep, d);
    }
    meanStep /= decoded.size() - 1;
    const int seam = std::abs(decoded.back() - decoded.front());
    // The loop as the player hears it: the end running into the start.
    const size_t span = std::min(static_cast<size_t>(kSeamSpan * rate), decoded.size() / 2);
    // At 44100 Hz the span is 2205 samples, so across holds the last 2205 followed by the first
    // 2205, with the loop point in the middle. Capping the span at half the file keeps the two
    // pieces from overlapping in a very short one.
    std::vector<int16_t> across(decoded.end() - span, decoded.end());
    across.insert(across.end(), decoded.begin(), decoded.begin() + span);
    int seamClicks = 0;
    const clicks::Click seamWorst = clicks::worst(across.data(), across.size(), rate, &seamClicks);
    double errSq = 0.0, sigSq = 0.0;
    // The decoded length may differ from the source, so only the common stretch is compared.
    // Samples are paired by index, so a shift in time would count as error too.
    for (size_t i = 0; i < std::min(decoded.size(), music.size()); ++i) {
        errSq += std::pow(decoded[i] - music[i], 2);
        sigSq += std::pow(music[i], 2.0);
    }

    // Level of each 8-bar section, so no pass of the tune drops away.
    std::string sections = "rms by 8 bars:";
    // The division rounds down and the file is then split evenly: 32 bars give four sections of 8,
    // while 20 bars give two of 10. Below 8 bars the whole loop is one section.
    const size_t sectionLength = decoded.size() / std::max(1, score.bars / 8);
    for (size_t from = 0; from + sectionLength <= decoded.size(); from += sectionLength) {
        double sq = 0.0;
        for (size_t i = from; i < from + sectionLength; ++i) sq += std::pow(decoded[i] / 32768.0, 2);
        char item[32];
        std::snprintf(item, sizeof item, " %.1f dB", 10.0 * std::log10(sq / sectionLength + 1e-30));
        sections += item;
    }
    sections += "\n";

    // Both blocks of text are formatted here in turn, so the first must be added to the report
    // before the second overwrites it. Anything beyond 767 characters would be cut off.
    char text[768];
    std::snprintf(text, sizeof text,
                  "\nMusic \"%s\": %d bars at %.0f BPM, Ogg Vorbis mono %u Hz, quality %.2f, %ld bytes\n"
                  "decoded: %zu samples (%.3f s, source %zu), peak %.2f dB, rms %.2f dB, loudness %.2f dB, "
                  "dc %+.5f, centroid %.0f Hz\n"
                  "seam: last %d, first %d, jump %d; sample-to-sample steps mean %.1f, max %.0f; "
                  "clicks %d (worst step %.1f times its neighbours); across the loop point %d (worst %.1f)\n"
                  "encoding signal-to-noise %.1f dB\n",
                  score.title.c_str(), score.bars, score.tempo, kMusicRate, kMusicQuality,
                  static_cast<long>(std::filesystem::file_size(musicPath)), decoded.size(),
                  decoded.size() / static_cast<double>(rate), music.size(), musicStats.peakDb, musicStats.rmsDb,
                  musicStats.loudnessDb, musicStats.dcOffset, musicStats.centroidHz, decoded.back(), decoded.front(),
                  seam, meanStep, maxStep, musicStats.clicks, musicStats.clickRatio, seamClicks, seamWorst.ratio,
                  10.0 * std::log10(sigSq / std::max(errSq, 1e-9)));
    report += text;
    // Turns the peaks from dB back into amplitudes and adds them as if they coincided. With both
    // at about -6 dB that is 0.5 + 2 * 0.5 = 1.5 of full scale, or +3.5 dB; halved for the mixer
    // it is 0.75, or -2.5 dB.
    const double worst = std::pow(10.0, musicStats.peakDb / 20.0) + 2.0 * std::pow(10.0, loudestEffect / 20.0);
    std::snprintf(text, sizeof text,
                  "headroom: music and the loudest effect twice, peaks together: %.2f of full scale (%+.1f dB), "
                  "%+.1f dB out of Allegro's mixer, which passes a centred mono sample at -6 dB\n",
                  worst, 20.0 * std::log10(worst), 20.0 * std::log10(worst / 2.0));
    report += text;
    report += balance;
    report += sections;

    // Seven loads, an odd number, leave a true middle value at index 3 once sorted. The two lists
    // are sorted separately, so their minimums may come from different loads. These timings vary
    // between runs and are only printed, not added to the report.
    std::vector<double> walls, cpus;
    for (int i = 0; i < 7; ++i) {
        double wall = 0.0, cpu = 0.0;
        timeDecode(musicPath, wall, cpu);
        walls.push_back(wall);
        cpus.push_back(cpu);
    }
    std::sort(walls.begin(), walls.end());
    std::sort(cpus.begin(), cpus.end());
    std::printf("al_load_sample of \"%s\" over %zu loads: wall min %.1f / median %.1f ms, "
                "processor min %.1f / median %.1f ms\n",
                score.title.c_str(), walls.size(), walls.front(), walls[walls.size() / 2], cpus.front(),
                cpus[cpus.size() / 2]);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    // Exit code 2 means wrong usage; failures further on return 1.
    if (argc < 2) {
        std::fprintf(stderr, "usage: make-audio SCORE...\n");
        return 2;
    }
    // The codec addon registers the file formats that al_load_sample needs to read the results
    // back.
    if (!al_init() || !al_init_acodec_addon()) {
        std::fprintf(stderr, "Allegro failed to start\n");
        return 1;
    }
    // Allegro's samples need the audio system, even only to be written; ALSOFT_DRIVERS=null will do.
    if (!al_install_audio()) {
        std::fprintf(stderr, "Allegro's audio failed to start (try ALSOFT_DRIVERS=null)\n");
        return 1;
    }

    std::filesystem::create_directories(kSoundDir);
    std::filesystem::create_directories(kMusicDir);

    std::vector<SoundStats> stats;
    for (const Effect& effect : effects()) {
        const std::string path = std::string(kSoundDir) + "/" + effect.name + ".wav";
        // A layer that overruns only earns a warning and the effect is still written. The 1e-9
        // absorbs rounding, as when 0.1 + 0.2 comes out slightly above 0.3.
        for (const synth::Layer& layer : effect.layers)
            if (layer.end() > effect.seconds + 1e-9)
                std::fprintf(stderr, "warning: a layer of %s runs %.3f s past its end\n", effect.name.c_str(),
                             layer.end() - effect.seconds);
        // A failure ends the run at once: effects already written stay on disk, but the report,
        // saved at the very end, is not updated.
        if (!writeWav(path, toPcm16(renderEffect(effect, kEffectRate)), kEffectRate)) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
        unsigned rate = 0;
        const std::vector<int16_t> back = loadBack(path, rate);
        if (back.empty()) {
            std::fprintf(stderr, "cannot read back %s\n", path.c_str());
            return 1;
        }
        stats.push_back(analyse(effect.name, back, rate));
    }
    // Takes the whole list, so it has to wait until the loop has measured every effect.
    compareAll(stats);

    std::string report = "Sound effects (" + std::to_string(kEffectRate) + " Hz, 16-bit mono WAV, read back by Allegro)\n";
    report += formatTable(stats);
    report += pairReport(stats);
    // This is the highest sample peak, not the loudness, because makeMusic uses it to work out
    // headroom. The start value lies far below any real peak.
    double loudestEffect = -200.0;
    for (const SoundStats& s : stats) loudestEffect = std::max(loudestEffect, s.peakDb);
    for (int i = 1; i < argc; ++i)
        if (!makeMusic(argv[i], loudestEffect, report)) return 1;
    // The temporary stream is closed at the end of this statement, so the file is written out
    // before the same text goes to the terminal.
    std::ofstream(kReportPath) << report;
    std::fputs(report.c_str(), stdout);
    return 0;
}
