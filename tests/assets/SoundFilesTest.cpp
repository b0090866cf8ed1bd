// Every sound effect and the music, loaded the way the game loads them, must be fit to play.
#include <allegro5/allegro_audio.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

constexpr int kFullScale = 32767;
// Quieter than this at the loudest point and a sound is lost under the music.
constexpr int kAudiblePeak = kFullScale / 4;
// A file that starts or ends further from silence than this clicks as it starts or stops.
constexpr int kClickFree = kFullScale / 100;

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
    {"classchange", 0.1, 1.0}, {"heal", 0.1, 1.0},   {"poison", 0.1, 1.0},    {"haste", 0.1, 0.8},
    {"slow", 0.1, 1.0},     {"swap", 0.1, 1.0},      {"clock", 0.03, 0.5},    {"death", 0.5, 2.0},
    {"title_stop", 0.2, 1.2},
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
    EXPECT_GT(peak, kAudiblePeak) << path << " is too quiet";

    const int16_t* data = pcm(sample.get());
    EXPECT_LE(std::abs(int(data[0])), kClickFree) << path << " starts with a click";
    EXPECT_LE(std::abs(int(data[al_get_sample_length(sample.get()) - 1])), kClickFree) << path << " ends with a click";
}

INSTANTIATE_TEST_SUITE_P(Effects, SoundFileTest, testing::ValuesIn(kSounds),
                         [](const testing::TestParamInfo<SoundFile>& info) { return std::string(info.param.name); });

const char* const kMusic = "resources/music/Deep Buried Treasure.ogg";

TEST(MusicFileTest, LoadsAsAMinuteOrMoreOfUnclippedSixteenBitAudio) {
    const SamplePtr music = load(kMusic);
    ASSERT_TRUE(music);
    ASSERT_EQ(ALLEGRO_AUDIO_DEPTH_INT16, al_get_sample_depth(music.get()));
    ASSERT_EQ(ALLEGRO_CHANNEL_CONF_1, al_get_sample_channels(music.get()));
    EXPECT_GE(seconds(music.get()), 60.0);
    const int peak = peakOf(music.get());
    EXPECT_LT(peak, kFullScale);
    EXPECT_GT(peak, kAudiblePeak);
}

// The music loops forever: its last sample must flow into its first, with no jump
// larger than the steps the waveform itself takes on either side of the seam.
TEST(MusicFileTest, LoopSeamIsContinuous) {
    const SamplePtr music = load(kMusic);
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

}  // namespace
