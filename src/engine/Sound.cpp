#include "engine/Sound.h"

#include <algorithm>

#include "engine/Assets.h"

std::function<void(const std::string& path)> Sound::onPlay;

namespace {
constexpr float kFullGain = 1.0f;
constexpr float kPan = 0.0f;
constexpr float kSpeed = 1.0f;
bool muted = false;
bool paused = false;

float musicGain = kFullGain;
float effectsGain = kFullGain;
// The music stream last started, stopped with the effects.
ALLEGRO_AUDIO_STREAM* playingMusic = nullptr;
bool musicWanted = false;
// When the last effect started ends (on Allegro's clock).
double effectsEnd = 0.0;

// The mixer on the sound device again; false when there is none to be had.
bool wake() {
    ALLEGRO_MIXER* mixer = al_get_default_mixer();
    ALLEGRO_VOICE* voice = al_get_default_voice();
    if (!mixer || !voice) return false;
    // A voice plays exactly while the mixer is on it.
    return al_get_voice_playing(voice) || al_attach_mixer_to_voice(mixer, voice);
}

void start(ALLEGRO_SAMPLE* sample) {
    // Allegro asserts when asked to play without an audio system.
    if (muted || !sample || !al_is_audio_installed() || !wake()) return;
    if (!al_play_sample(sample, effectsGain, kPan, kSpeed, ALLEGRO_PLAYMODE_ONCE, nullptr)) return;
    const double length = static_cast<double>(al_get_sample_length(sample)) / al_get_sample_frequency(sample) / kSpeed;
    effectsEnd = std::max(effectsEnd, al_get_time() + length);
}
}  // namespace

void Sound::setVolumes(float music, float effects) {
    musicGain = music;
    effectsGain = effects;
}

void Sound::play(ALLEGRO_SAMPLE*& slot, const char* path) {
    if (muted) return;
    if (onPlay) onPlay(path);
    start(Assets::load(slot, path));
}

void Sound::play(ALLEGRO_SAMPLE* sample) { start(sample); }

void Sound::playLooping(ALLEGRO_AUDIO_STREAM* music) {
    if (muted) return;
    musicWanted = true;
    if (!music || !al_is_audio_installed() || !wake()) return;
    ALLEGRO_MIXER* mixer = al_get_default_mixer();
    if (!al_get_audio_stream_attached(music) && !al_attach_audio_stream_to_mixer(music, mixer)) return;
    // Stopped and rewound, the stream starts again from its very first sample.
    al_set_audio_stream_playing(music, false);
    al_rewind_audio_stream(music);
    al_set_audio_stream_playmode(music, ALLEGRO_PLAYMODE_LOOP);
    al_set_audio_stream_gain(music, musicGain);
    al_set_audio_stream_playing(music, true);
    playingMusic = music;
}

void Sound::restWhenSilent() {
    if (!al_is_audio_installed()) return;
    ALLEGRO_MIXER* mixer = al_get_default_mixer();
    ALLEGRO_VOICE* voice = al_get_default_voice();
    if (!mixer || !voice || !al_get_voice_playing(voice)) return;
    if (playingMusic && al_get_audio_stream_playing(playingMusic)) return;
    if (al_get_time() < effectsEnd) return;
    al_detach_mixer(mixer);
}

void Sound::setMuted(bool on) { muted = on; }

bool Sound::isMuted() { return muted; }

bool Sound::isMusicWanted() { return musicWanted; }

void Sound::setPaused(bool on) {
    if (on == paused) return;
    paused = on;
    // The mixer holds every effect and the music: still, they stand where they are.
    ALLEGRO_MIXER* mixer = al_is_audio_installed() ? al_get_default_mixer() : nullptr;
    if (mixer) al_set_mixer_playing(mixer, !on);
}

bool Sound::isPaused() { return paused; }

void Sound::stopAll() {
    musicWanted = false;
    setPaused(false);
    if (!al_is_audio_installed()) return;
    al_stop_samples();
    if (playingMusic) al_set_audio_stream_playing(playingMusic, false);
    playingMusic = nullptr;
}
