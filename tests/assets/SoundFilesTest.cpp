// Every sound effect and the music, loaded the way the game loads them, must be fit to play.
#include <allegro5/allegro_audio.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "Clicks.h"
#include "Sonogram.h"
#include "match/Match.h"

namespace {

constexpr int kFullScale = 32767;
// Quieter than this at the loudest point and a sound is lost under the music.
constexpr int kAudiblePeak = kFullScale / 4;
// A file that starts or ends further from silence than this clicks as it starts or stops.
constexpr int kClickFree = kFullScale / 100;

double fromDb(double db) { return std::pow(10.0, db / 20.0); }
// Mastering ceilings, with room left for the music and two effects to play at once.
const int kEffectCeiling = static_cast<int>(kFullScale * fromDb(-5.9));
const int kMusicCeiling = static_cast<int>(kFullScale * fromDb(-8.9));

struct SampleDeleter {
    void operator()(ALLEGRO_SAMPLE* s) const { al_destroy_sample(s); }
};
using SamplePtr = std::unique_ptr<ALLEGRO_SAMPLE, SampleDeleter>;

SamplePtr load(const std::string& path) {
    if (!al_is_audio_installed()) return nullptr;  // Allegro cannot make samples without it
    return SamplePtr(al_load_sample(path.c_str()));
}

const int16_t* pcm(const ALLEGRO_SAMPLE* s) { return static_cast<const int16_t*>(al_get_sample_data(s)); }

double seconds(const ALLEGRO_SAMPLE* s) {
    return static_cast<double>(al_get_sample_length(s)) / al_get_sample_frequency(s);
}

int peakOf(const ALLEGRO_SAMPLE* s) {
    const int16_t* data = pcm(s);
    int peak = 0;
    for (unsigned i = 0; i < al_get_sample_length(s); ++i) peak = std::max(peak, std::abs(int(data[i])));
    return peak;
}

struct SoundFile {
    const char* name;
    double minSeconds, maxSeconds;
};

// Quick effects stay short so they do not smear into one another; the dying fall may run on.
const SoundFile kSounds[] = {
    {"hurt", 0.1, 0.8},     {"miss", 0.1, 0.8},      {"sword", 0.1, 0.8},     {"fireball", 0.1, 0.8},
    {"dagger", 0.05, 0.8},  {"spider", 0.1, 0.8},    {"bat", 0.1, 0.8},       {"minotaur", 0.1, 1.0},
    {"construct", 0.1, 1.0}, {"witch", 0.1, 1.0},    {"zombie", 0.1, 1.0},    {"medusa", 0.1, 1.0},
    {"goblin", 0.1, 0.8},   {"ghost", 0.1, 1.0},     {"loot", 0.1, 0.8},      {"gold", 0.1, 0.8},
    {"gear_amulet", 0.1, 1.0}, {"gear_sword", 0.1, 1.0}, {"gear_boots", 0.1, 1.0}, {"heal", 0.1, 1.0},
    {"poison", 0.1, 1.0},   {"haste", 0.1, 0.8},     {"slow", 0.1, 1.0},      {"swap", 0.1, 1.0},
    {"kill", 0.1, 0.8},     {"clock", 0.03, 0.5},    {"death", 0.5, 2.0},     {"title_stop", 0.2, 1.2},
    {"timeup", 0.5, 2.0},   {"gameover", 0.5, 2.5},  {"start", 0.2, 1.5},     {"confirm", 0.1, 1.0},
    {"highscore", 0.5, 3.0},
};

class SoundFileTest : public testing::TestWithParam<SoundFile> {};

TEST_P(SoundFileTest, LoadsAsShortAudibleUnclippedSixteenBitSound) {
    const std::string path = std::string("resources/sound/") + GetParam().name + ".wav";
    const SamplePtr sample = load(path);
    ASSERT_TRUE(sample) << path;
    ASSERT_EQ(ALLEGRO_AUDIO_DEPTH_INT16, al_get_sample_depth(sample.get())) << path;
    ASSERT_EQ(ALLEGRO_CHANNEL_CONF_1, al_get_sample_channels(sample.get())) << path;

    EXPECT_GE(seconds(sample.get()), GetParam().minSeconds) << path;
    EXPECT_LE(seconds(sample.get()), GetParam().maxSeconds) << path;

    const int peak = peakOf(sample.get());
    EXPECT_LT(peak, kFullScale) << path << " reaches full scale";
    EXPECT_LE(peak, kEffectCeiling) << path << " leaves no headroom for the music and another effect";
    EXPECT_GT(peak, kAudiblePeak) << path << " is too quiet";

    const int16_t* data = pcm(sample.get());
    EXPECT_LE(std::abs(int(data[0])), kClickFree) << path << " starts with a click";
    EXPECT_LE(std::abs(int(data[al_get_sample_length(sample.get()) - 1])), kClickFree) << path << " ends with a click";
}

// A note cut off or started away from silence clicks: no step from one sample to the next
// may stand out from the steps around it.
TEST_P(SoundFileTest, HasNoClicks) {
    const std::string path = std::string("resources/sound/") + GetParam().name + ".wav";
    const SamplePtr sample = load(path);
    ASSERT_TRUE(sample) << path;
    ASSERT_EQ(ALLEGRO_AUDIO_DEPTH_INT16, al_get_sample_depth(sample.get())) << path;
    const clicks::Click worst =
        clicks::worst(pcm(sample.get()), al_get_sample_length(sample.get()), al_get_sample_frequency(sample.get()));
    EXPECT_LE(worst.ratio, clicks::kStandsOut)
        << path << ": a step of " << worst.step << " at sample " << worst.at << ", " << worst.ratio
        << " times the largest step around it";
}

INSTANTIATE_TEST_SUITE_P(Effects, SoundFileTest, testing::ValuesIn(kSounds),
                         [](const testing::TestParamInfo<SoundFile>& info) { return std::string(info.param.name); });

const char* const kMusic = "resources/music/Deep Buried Treasure.ogg";
const char* const kTheme = "resources/music/The Dungeon Gate.ogg";
// The game's music and the front end's theme.
const char* const kMusics[] = {kMusic, kTheme};

// The game's music plays once through a whole game before it loops.
TEST(MusicFileTest, TheGameMusicLastsAGameOrMore) {
    const SamplePtr music = load(kMusic);
    ASSERT_TRUE(music);
    EXPECT_GE(seconds(music.get()), Match::kGameSeconds);
}

class MusicFile : public testing::TestWithParam<const char*> {};

TEST_P(MusicFile, LoadsAsUnclippedSixteenBitMonoAudio) {
    const SamplePtr music = load(GetParam());
    ASSERT_TRUE(music);
    ASSERT_EQ(ALLEGRO_AUDIO_DEPTH_INT16, al_get_sample_depth(music.get()));
    ASSERT_EQ(ALLEGRO_CHANNEL_CONF_1, al_get_sample_channels(music.get()));
    const int peak = peakOf(music.get());
    EXPECT_LT(peak, kFullScale);
    EXPECT_LE(peak, kMusicCeiling) << "leaves no headroom for the effects";
    EXPECT_GT(peak, kAudiblePeak);
}

// The music plays beside the effects at their rate: nothing of its treble is lost to a lower one.
TEST_P(MusicFile, HasTheEffectsSampleRate) {
    const SamplePtr music = load(GetParam());
    const SamplePtr effect = load("resources/sound/gold.wav");
    ASSERT_TRUE(music);
    ASSERT_TRUE(effect);
    EXPECT_EQ(al_get_sample_frequency(music.get()), 44100u);
    EXPECT_EQ(al_get_sample_frequency(music.get()), al_get_sample_frequency(effect.get()));
}

// Where several notes start together the encoder smears their attacks a little; a cut-off
// note would still stand out twice over.
TEST_P(MusicFile, HasNoClicks) {
    const SamplePtr music = load(GetParam());
    ASSERT_TRUE(music);
    ASSERT_EQ(ALLEGRO_AUDIO_DEPTH_INT16, al_get_sample_depth(music.get()));
    const clicks::Click worst =
        clicks::worst(pcm(music.get()), al_get_sample_length(music.get()), al_get_sample_frequency(music.get()));
    EXPECT_LE(worst.ratio, 2.0) << "a step of " << worst.step << " at sample " << worst.at;
}

// The music loops forever: its last sample must flow into its first, with no jump
// larger than the steps the waveform itself takes on either side of the seam.
TEST_P(MusicFile, LoopSeamIsContinuous) {
    const SamplePtr music = load(GetParam());
    ASSERT_TRUE(music);
    ASSERT_EQ(ALLEGRO_AUDIO_DEPTH_INT16, al_get_sample_depth(music.get()));
    const int16_t* data = pcm(music.get());
    const unsigned length = al_get_sample_length(music.get());
    const unsigned around = 32;
    ASSERT_GT(length, 2 * around);
    int largestStep = 0;
    for (unsigned i = 1; i < around; ++i) {
        largestStep = std::max(largestStep, std::abs(data[i] - data[i - 1]));
        largestStep = std::max(largestStep, std::abs(data[length - i] - data[length - i - 1]));
    }
    const int seam = std::abs(data[0] - data[length - 1]);
    EXPECT_LE(seam, kFullScale / 10);
    EXPECT_LE(seam, 2 * largestStep + kClickFree) << "largest step near the seam: " << largestStep;
}

// Heard as it loops, the end running into the start: no step around the loop point
// stands out from its neighbours, as a click would.
TEST_P(MusicFile, LoopsWithoutAClick) {
    const SamplePtr music = load(GetParam());
    ASSERT_TRUE(music);
    ASSERT_EQ(ALLEGRO_AUDIO_DEPTH_INT16, al_get_sample_depth(music.get()));
    const int16_t* data = pcm(music.get());
    const unsigned length = al_get_sample_length(music.get());
    const unsigned span = al_get_sample_frequency(music.get()) / 20;
    ASSERT_GT(length, 2 * span);
    std::vector<int16_t> across(data + length - span, data + length);
    across.insert(across.end(), data, data + span);
    const clicks::Click worst = clicks::worst(across.data(), across.size(), al_get_sample_frequency(music.get()));
    EXPECT_LE(worst.ratio, clicks::kStandsOut) << "a step of " << worst.step << " at " << worst.at << " of " << across.size();
}

INSTANTIATE_TEST_SUITE_P(Musics, MusicFile, testing::ValuesIn(kMusics), [](const testing::TestParamInfo<const char*>& info) {
    return std::string(info.param == kMusic ? "Game" : "Theme");
});

// Mean level in dB of a stretch of samples.
double levelDb(const int16_t* data, unsigned from, unsigned to) {
    double sum = 1e-12;
    for (unsigned i = from; i < to; ++i) sum += double(data[i]) * data[i];
    return 10.0 * std::log10(sum / (to - from) / (double(kFullScale) * kFullScale));
}

// The last stretch of a game is its climax: the music must grow toward it, not replay its opening.
TEST(MusicFileTest, BuildsTowardItsEnd) {
    const SamplePtr music = load(kMusic);
    ASSERT_TRUE(music);
    ASSERT_EQ(ALLEGRO_AUDIO_DEPTH_INT16, al_get_sample_depth(music.get()));
    const int16_t* data = pcm(music.get());
    const unsigned length = al_get_sample_length(music.get());
    const unsigned quarter = length / 4;
    const double opening = levelDb(data, 0, quarter);
    const double ending = levelDb(data, length - quarter, length);
    EXPECT_GE(ending - opening, 3.0) << "opening " << opening << " dB, ending " << ending << " dB";
}

// What Allegro's mixer does to a centred mono sample on its way out, measured on a constant
// sample played as the game plays its sounds; the output clips above full scale.
float centredMixGain() {
    ALLEGRO_MIXER* mixer = al_get_default_mixer();
    if (!mixer || al_get_mixer_depth(mixer) != ALLEGRO_AUDIO_DEPTH_FLOAT32) return 0.0f;
    static std::atomic<float> loudest;
    loudest = 0.0f;
    const unsigned channels = al_get_channel_count(al_get_mixer_channels(mixer));
    static unsigned mixerChannels;
    mixerChannels = channels;
    al_set_mixer_postprocess_callback(mixer, [](void* buffer, unsigned frames, void*) {
        const float* out = static_cast<const float*>(buffer);
        for (unsigned i = 0; i < frames * mixerChannels; ++i)
            if (std::fabs(out[i]) > loudest) loudest = std::fabs(out[i]);
    }, nullptr);
    constexpr int16_t kLevel = kFullScale / 4;
    constexpr unsigned kRate = 22050, kFrames = kRate / 4;
    int16_t* data = static_cast<int16_t*>(al_malloc(kFrames * sizeof(int16_t)));
    std::fill(data, data + kFrames, kLevel);
    const SamplePtr constant(al_create_sample(data, kFrames, kRate, ALLEGRO_AUDIO_DEPTH_INT16, ALLEGRO_CHANNEL_CONF_1, true));
    ALLEGRO_SAMPLE_ID id;
    const bool playing = constant && al_play_sample(constant.get(), 1.0f, 0.0f, 1.0f, ALLEGRO_PLAYMODE_LOOP, &id);
    // The silent driver mixes in real time; wait for the level to settle, however busy the machine.
    float settled = 0.0f;
    for (auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
         playing && std::chrono::steady_clock::now() < deadline;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (loudest > 0.0f && loudest == settled) break;
        settled = loudest;
    }
    if (playing) al_stop_sample(&id);
    al_set_mixer_postprocess_callback(mixer, nullptr, nullptr);
    return settled / (float(kLevel) / 32768.0f);
}

// The loudest moment of play: either music with two effects started in the same tick, the
// loudest one twice (two heroes take gold at once), every peak falling together, still
// 1 dB under full scale at the output.
TEST(MixTest, MusicAndTwoEffectsAtOnceStayADecibelBelowFullScale) {
    int musicPeak = 0;
    for (const char* path : kMusics) {
        const SamplePtr music = load(path);
        ASSERT_TRUE(music) << path;
        musicPeak = std::max(musicPeak, peakOf(music.get()));
    }
    std::vector<int> peaks;
    for (const SoundFile& sound : kSounds) {
        const SamplePtr effect = load(std::string("resources/sound/") + sound.name + ".wav");
        ASSERT_TRUE(effect) << sound.name;
        peaks.push_back(peakOf(effect.get()));
    }
    const int loudestEffect = *std::max_element(peaks.begin(), peaks.end());
    const double worst = (musicPeak + 2.0 * loudestEffect) / 32768.0;

    const float gain = centredMixGain();
    ASSERT_GT(gain, 0.0f) << "the mixer's output was never heard";
    RecordProperty("OutputPeakMilliDb", static_cast<int>(std::lround(20000.0 * std::log10(worst * gain))));
    EXPECT_LT(worst * gain, fromDb(-1.0)) << "samples sum to " << worst << " of full scale, the mixer passes " << gain;
}

std::vector<int16_t> samplesOf(const char* name) {
    const SamplePtr s = load(std::string("resources/sound/") + name + ".wav");
    if (!s || al_get_sample_depth(s.get()) != ALLEGRO_AUDIO_DEPTH_INT16) return {};
    return std::vector<int16_t>(pcm(s.get()), pcm(s.get()) + al_get_sample_length(s.get()));
}

sonogram::Sonogram pictureOf(const std::vector<int16_t>& samples) {
    return sonogram::analyse(samples.data(), samples.size(), 44100);
}

struct Pair {
    const char* first;
    const char* second;
};
void PrintTo(const Pair& pair, std::ostream* out) { *out << pair.first << " and " << pair.second; }

// Sounds heard in the same moments of play, once taken for one another: the two
// lumbering monsters, a goblin hurt beside an item taken, the two hissing monsters, a blow
// that did nothing and a hero hurt. And sounds for things one sound once stood for: a kill
// against a hurt and the gold, the three pieces of gear, the start against the swap
// potion, initials taken against a heal, a new high score against a plain game over.
const Pair kMustDiffer[] = {
    {"minotaur", "zombie"},        {"goblin", "loot"},           {"spider", "medusa"},
    {"gold", "loot"},              {"miss", "hurt"},             {"kill", "hurt"},
    {"kill", "gold"},              {"gear_sword", "gear_amulet"}, {"gear_sword", "gear_boots"},
    {"gear_amulet", "gear_boots"}, {"start", "swap"},            {"confirm", "heal"},
    {"highscore", "gameover"},
};
// Mean difference of the two sonograms, in dB: these pairs measured 7 to 13 when alike,
// sounds of different things in the game 10 to 20.
constexpr double kDistinct = 15.0;

class DistinctSoundsTest : public testing::TestWithParam<Pair> {};

TEST_P(DistinctSoundsTest, SonogramsDifferClearly) {
    const std::vector<int16_t> a = samplesOf(GetParam().first), b = samplesOf(GetParam().second);
    ASSERT_FALSE(a.empty());
    ASSERT_FALSE(b.empty());
    EXPECT_GE(sonogram::distance(pictureOf(a), pictureOf(b)), kDistinct);
}

INSTANTIATE_TEST_SUITE_P(Effects, DistinctSoundsTest, testing::ValuesIn(kMustDiffer),
                         [](const testing::TestParamInfo<Pair>& info) {
                             return std::string(info.param.first) + "_" + info.param.second;
                         });

// Loudest 100 ms of a sound, in dB.
double loudestStretchDb(const std::vector<int16_t>& samples) {
    const unsigned window = 4410;
    double best = -200.0;
    for (unsigned from = 0; from + window <= samples.size(); from += window / 4)
        best = std::max(best, levelDb(samples.data(), from, from + window));
    return best;
}

// Gold is the score and rings a hundred times a game: brighter and louder than an item taken.
TEST(RewardSoundsTest, GoldIsBrighterAndLouderThanAnItemPickUp) {
    const std::vector<int16_t> gold = samplesOf("gold"), item = samplesOf("loot");
    ASSERT_FALSE(gold.empty());
    ASSERT_FALSE(item.empty());
    EXPECT_GE(pictureOf(gold).centroidHz, 2.0 * pictureOf(item).centroidHz) << "an octave brighter";
    EXPECT_GE(loudestStretchDb(gold) - loudestStretchDb(item), 2.0);
}

// A blow that does nothing must not sound like being hurt: a high, dry tink against a low buzz.
TEST(ImmuneSoundTest, MissRingsHighAndShortAgainstTheHurtBuzz) {
    const std::vector<int16_t> miss = samplesOf("miss"), hurt = samplesOf("hurt");
    ASSERT_FALSE(miss.empty());
    ASSERT_FALSE(hurt.empty());
    EXPECT_GE(pictureOf(miss).centroidHz, 4.0 * pictureOf(hurt).centroidHz) << "two octaves above";
    EXPECT_GE(pictureOf(miss).centroidHz, 1500.0);
    EXPECT_LE(miss.size(), hurt.size()) << "no longer than the hurt sound";
}

}  // namespace
