// The music is a stream: opened at start-up, decoded as it plays. What it plays is
// heard at the mixer's output (with ALSOFT_DRIVERS=null the mixer still runs in time).
// While nothing plays the mixer rests, off the sound device.
#include <gtest/gtest.h>

#include <allegro5/allegro_audio.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/Assets.h"
#include "engine/Engine.h"
#include "engine/Sound.h"

namespace {

// Of each of the mixer's frames, the first channel, from the first sound on.
class MixerTap {
public:
    explicit MixerTap(ALLEGRO_MIXER* mixer) : mixer(mixer) {
        if (mixer) al_set_mixer_postprocess_callback(mixer, &MixerTap::heard, this);
    }
    ~MixerTap() {
        if (mixer) al_set_mixer_postprocess_callback(mixer, nullptr, nullptr);
    }
    // What the mixer puts out over the next `frames` frames, waiting at most `patience` seconds.
    std::vector<float> listen(size_t frames, int patience = 5) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            out.clear();
            wanted = frames;
        }
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(patience);
        while (std::chrono::steady_clock::now() < deadline) {
            {
                std::lock_guard<std::mutex> lock(mutex);
                if (out.size() >= frames) break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        std::lock_guard<std::mutex> lock(mutex);
        wanted = 0;
        out.resize(std::min(out.size(), frames));
        return out;
    }
    // From the first frame that is not silent.
    static std::vector<float> fromFirstSound(const std::vector<float>& frames) {
        size_t first = 0;
        while (first < frames.size() && frames[first] == 0.0f) ++first;
        return std::vector<float>(frames.begin() + first, frames.end());
    }

private:
    static void heard(void* buffer, unsigned int frames, void* self) {
        MixerTap& tap = *static_cast<MixerTap*>(self);
        std::lock_guard<std::mutex> lock(tap.mutex);
        if (tap.out.size() >= tap.wanted) return;
        const int channels = al_get_channel_count(al_get_mixer_channels(tap.mixer));
        const float* samples = static_cast<const float*>(buffer);
        for (unsigned i = 0; i < frames; ++i) tap.out.push_back(samples[i * channels]);
    }

    ALLEGRO_MIXER* mixer;
    std::mutex mutex;
    std::vector<float> out;
    size_t wanted = 0;
};

class Music : public testing::Test {
protected:
    void SetUp() override {
        engine = new Game::Engine();
        engine->openMusic();
        if (!engine->music || !engine->theme) GTEST_SKIP() << "no audio system or no music";
        tap.reset(new MixerTap(al_get_default_mixer()));
        frames = al_get_mixer_frequency(al_get_default_mixer()) / 4;
    }
    void TearDown() override {
        tap.reset();
        Sound::setVolumes(1.0f, 1.0f);
        Sound::setMuted(false);
        al_destroy_event_queue(engine->eventQueue);
        delete engine;
    }
    // A quarter second of the music as a game starts it, from its first sound.
    std::vector<float> start() {
        Sound::playLooping(engine->music);
        return MixerTap::fromFirstSound(tap->listen(frames * 2));
    }

    Game::Engine* engine = nullptr;
    std::unique_ptr<MixerTap> tap;
    size_t frames = 0;
};

bool silent(const std::vector<float>& frames) {
    for (float f : frames)
        if (f != 0.0f) return false;
    return true;
}

// However far the last game got, the next one hears the music from its very first note,
// at the music's volume; stopped, or muted for the demo, nothing of it is heard.
TEST_F(Music, EveryStartPlaysItFromItsBeginningAtTheMusicVolume) {
    const std::vector<float> first = start();
    ASSERT_GE(first.size(), frames);
    tap->listen(frames * 2);
    Sound::stopAll();
    EXPECT_TRUE(silent(tap->listen(frames)));

    const std::vector<float> again = start();
    ASSERT_GE(again.size(), frames);
    for (size_t i = 0; i < frames; ++i) ASSERT_EQ(again[i], first[i]) << "frame " << i;

    Sound::stopAll();
    Sound::setVolumes(0.5f, 1.0f);
    const std::vector<float> half = start();
    ASSERT_GE(half.size(), frames);
    for (size_t i = 0; i < frames; ++i) ASSERT_NEAR(half[i], first[i] * 0.5f, 1e-4f) << "frame " << i;

    Sound::stopAll();
    Sound::setMuted(true);
    Sound::playLooping(engine->music);
    EXPECT_TRUE(silent(tap->listen(frames)));
}

// Paused, the music holds where it is (nothing comes out of the mixer) and goes on from
// there, not from its beginning.
TEST_F(Music, APauseHoldsItWhereItIsAndItGoesOnFromThere) {
    const std::vector<float> before = start();
    ASSERT_GE(before.size(), frames);
    Sound::setPaused(true);
    EXPECT_TRUE(silent(tap->listen(frames, 1)));
    Sound::setPaused(false);
    const std::vector<float> after = tap->listen(frames);
    ASSERT_EQ(after.size(), frames);
    ASSERT_FALSE(silent(after));

    Sound::stopAll();
    Sound::playLooping(engine->music);
    const std::vector<float> whole = MixerTap::fromFirstSound(tap->listen(frames * 8));
    // Where the frames heard after the pause stand in the music played through.
    const size_t piece = 256;
    size_t at = whole.size();
    for (size_t i = 0; i + piece <= whole.size() && at == whole.size(); ++i)
        if (std::equal(after.begin(), after.begin() + piece, whole.begin() + i)) at = i;
    ASSERT_LT(at, whole.size()) << "the music after the pause is not the music";
    EXPECT_GE(at, before.size());
}

// Asked for again while it plays (the title after the attract mode), a music goes on
// where it is; another music asked for takes its place, from its own beginning.
TEST_F(Music, AskedForAgainItGoesOnAndAnotherTakesItsPlace) {
    const std::vector<float> gameOpening = start();
    ASSERT_GE(gameOpening.size(), frames);
    Sound::stopAll();

    Sound::playLooping(engine->theme);
    const std::vector<float> themeOpening = MixerTap::fromFirstSound(tap->listen(frames * 2));
    ASSERT_GE(themeOpening.size(), frames);
    Sound::playLooping(engine->theme);
    const std::vector<float> goingOn = MixerTap::fromFirstSound(tap->listen(frames));
    ASSERT_GE(goingOn.size(), frames / 2);
    EXPECT_FALSE(std::equal(goingOn.begin(), goingOn.begin() + frames / 2, themeOpening.begin()))
        << "the theme began again";

    Sound::playLooping(engine->music);
    EXPECT_FALSE(al_get_audio_stream_playing(engine->theme));
    // The mixer may have put out a last piece of the theme first.
    const std::vector<float> game = tap->listen(frames * 3);
    const size_t piece = 256;
    size_t at = game.size();
    for (size_t i = 0; i + piece <= game.size() && at == game.size(); ++i)
        if (std::equal(gameOpening.begin(), gameOpening.begin() + piece, game.begin() + i)) at = i;
    ASSERT_LE(at + frames, game.size()) << "the game's music is not heard from its beginning";
    for (size_t i = 0; i < frames; ++i) ASSERT_EQ(game[at + i], gameOpening[i]) << "frame " << i;
}

double rms(const std::vector<float>& frames, size_t from, size_t to) {
    double sum = 0.0;
    for (size_t i = from; i < to; ++i) sum += double(frames[i]) * frames[i];
    return std::sqrt(sum / std::max<size_t>(1, to - from));
}

// The end of a game: the music falls away over the time given, as the loop passes, and
// then stops, and the mixer rests.
TEST_F(Music, FadesOutOverTheTimeGivenThenStops) {
    constexpr double kFade = 0.6;
    ASSERT_GE(start().size(), frames);
    Sound::fadeOutMusic(kFade);
    const double from = al_get_time();
    EXPECT_FALSE(Sound::isWanted(engine->music));
    // Ten milliseconds at a time, as the loop would pass, with the time each was heard.
    std::vector<float> heard;
    std::vector<double> when;
    const size_t piece = frames / 25;
    while (al_get_audio_stream_playing(engine->music) && al_get_time() < from + kFade + 5.0) {
        const std::vector<float> some = tap->listen(piece);
        heard.insert(heard.end(), some.begin(), some.end());
        when.insert(when.end(), some.size(), al_get_time() - from);
        Sound::update();
    }
    const double stoppedAfter = al_get_time() - from;
    ASSERT_FALSE(al_get_audio_stream_playing(engine->music));
    EXPECT_GE(stoppedAfter, kFade);
    size_t quarter = 0, lastQuarter = 0;
    while (quarter < when.size() && when[quarter] < kFade / 4) ++quarter;
    while (lastQuarter < when.size() && when[lastQuarter] < kFade * 3 / 4) ++lastQuarter;
    ASSERT_GT(quarter, 0u);
    ASSERT_LT(lastQuarter, heard.size());
    EXPECT_LT(rms(heard, lastQuarter, heard.size()), 0.25 * rms(heard, 0, quarter));
    EXPECT_FALSE(al_get_voice_playing(al_get_default_voice()));
}

// After a game's result the theme waits for the sting to ring out.
TEST_F(Music, AskedForAfterTheEffectsItStartsOnceTheyHaveRungOut) {
    ALLEGRO_SAMPLE* sting = nullptr;
    Sound::play(sting, "resources/sound/gameover.wav");
    ASSERT_NE(sting, nullptr);
    const double played = al_get_time();
    const double length = static_cast<double>(al_get_sample_length(sting)) / al_get_sample_frequency(sting);
    Sound::playLoopingAfterEffects(engine->theme);
    EXPECT_TRUE(Sound::isWanted(engine->theme));
    EXPECT_FALSE(al_get_audio_stream_playing(engine->theme));
    while (!al_get_audio_stream_playing(engine->theme) && al_get_time() < played + length + 5.0) {
        Sound::update();
        al_rest(0.01);
    }
    EXPECT_TRUE(al_get_audio_stream_playing(engine->theme));
    EXPECT_GE(al_get_time() - played, length);
    Sound::stopAll();
    al_destroy_sample(sting);
}

// Past its end the music goes on from its beginning, as long as the game lasts.
TEST_F(Music, LoopsPastItsEnd) {
    Sound::playLooping(engine->music);
    const double length = al_get_audio_stream_length_secs(engine->music);
    ASSERT_GT(length, 1.0);
    ASSERT_TRUE(al_seek_audio_stream_secs(engine->music, length - 0.1));
    tap->listen(frames * 2);
    EXPECT_TRUE(al_get_audio_stream_playing(engine->music));
    // The position read is the decoder's, a little ahead of what is heard.
    EXPECT_LT(al_get_audio_stream_position_secs(engine->music), length / 2);
    EXPECT_FALSE(silent(tap->listen(frames)));
}

// The music keeps the mixer on the device; stopped, the mixer rests; an effect takes
// the device back until it has played out.
TEST_F(Music, TheMixerRestsOffTheDeviceWhileNothingPlays) {
    // The mixer is on the device exactly while the device's voice plays.
    auto onDevice = [] { return al_get_voice_playing(al_get_default_voice()); };
    Sound::playLooping(engine->music);
    Sound::restWhenSilent();
    EXPECT_TRUE(onDevice());
    Sound::stopAll();
    Sound::restWhenSilent();
    EXPECT_FALSE(onDevice());

    ALLEGRO_SAMPLE* effect = nullptr;
    Sound::play(effect, "resources/sound/heal.wav");
    ASSERT_NE(effect, nullptr);
    const double length = static_cast<double>(al_get_sample_length(effect)) / al_get_sample_frequency(effect);
    const double played = al_get_time();
    Sound::restWhenSilent();
    EXPECT_TRUE(onDevice());
    EXPECT_FALSE(MixerTap::fromFirstSound(tap->listen(frames)).empty());
    while (onDevice() && al_get_time() < played + length + 5.0) {
        Sound::restWhenSilent();
        al_rest(0.01);
    }
    EXPECT_FALSE(onDevice());
    EXPECT_GE(al_get_time() - played, length);
    al_destroy_sample(effect);
}

}  // namespace
