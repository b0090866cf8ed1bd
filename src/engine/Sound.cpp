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
// The slot of the music asked for (the engine's, living as long as it does), and from
// when on Allegro's clock it is to play.
ALLEGRO_AUDIO_STREAM** wanted = nullptr;
double wantedFrom = 0.0;
// When the last effect started ends (on Allegro's clock).
double effectsEnd = 0.0;
// A fade out of the playing music, on Allegro's clock; no length: none.
double fadeStart = 0.0;
double fadeLength = 0.0;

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
    // The music playing takes its new volume at once; effects from their next start.
    if (playingMusic && al_is_audio_installed()) al_set_audio_stream_gain(playingMusic, musicGain);
}

void Sound::play(ALLEGRO_SAMPLE*& slot, const char* path) {
    if (muted) return;
    if (onPlay) onPlay(path);
    start(Assets::load(slot, path));
}

void Sound::play(ALLEGRO_SAMPLE* sample) { start(sample); }

void Sound::playLooping(ALLEGRO_AUDIO_STREAM*& music) {
    if (muted) return;
    wanted = &music;
    wantedFrom = 0.0;
    if (!music || !al_is_audio_installed() || !wake()) return;
    if (music == playingMusic && fadeLength == 0.0 && al_get_audio_stream_playing(music)) return;
    ALLEGRO_MIXER* mixer = al_get_default_mixer();
    if (!al_get_audio_stream_attached(music) && !al_attach_audio_stream_to_mixer(music, mixer)) return;
    if (playingMusic && playingMusic != music) al_set_audio_stream_playing(playingMusic, false);
    fadeLength = 0.0;
    // Stopped and rewound, the stream starts again from its very first sample.
    al_set_audio_stream_playing(music, false);
    al_rewind_audio_stream(music);
    al_set_audio_stream_playmode(music, ALLEGRO_PLAYMODE_LOOP);
    al_set_audio_stream_gain(music, musicGain);
    al_set_audio_stream_playing(music, true);
    playingMusic = music;
}

void Sound::playLoopingAfterEffects(ALLEGRO_AUDIO_STREAM*& music) {
    if (muted) return;
    if (!al_is_audio_installed() || al_get_time() >= effectsEnd) {
        playLooping(music);
        return;
    }
    wanted = &music;
    wantedFrom = effectsEnd;
}

void Sound::startWanted() {
    if (wanted && wantedFrom == 0.0) playLooping(*wanted);
}

bool Sound::isWanted(ALLEGRO_AUDIO_STREAM*& music) { return wanted == &music; }

void Sound::fadeOutMusic(double seconds) {
    wanted = nullptr;
    wantedFrom = 0.0;
    if (!playingMusic || !al_is_audio_installed()) return;
    if (seconds <= 0.0) {
        al_set_audio_stream_playing(playingMusic, false);
        playingMusic = nullptr;
        return;
    }
    // A fade already under way keeps its pace.
    if (fadeLength > 0.0) return;
    fadeStart = al_get_time();
    fadeLength = seconds;
}

void Sound::stopEffects() {
    effectsEnd = 0.0;
    if (al_is_audio_installed()) al_stop_samples();
}

void Sound::update() {
    if (!al_is_audio_installed()) return;
    const double now = al_get_time();
    if (fadeLength > 0.0 && playingMusic) {
        const double left = 1.0 - (now - fadeStart) / fadeLength;
        if (left <= 0.0) {
            al_set_audio_stream_playing(playingMusic, false);
            playingMusic = nullptr;
            fadeLength = 0.0;
        } else {
            // Squared, the fall is even to the ear rather than sudden at its end.
            al_set_audio_stream_gain(playingMusic, musicGain * static_cast<float>(left * left));
        }
    }
    if (wanted && wantedFrom > 0.0 && now >= wantedFrom) {
        wantedFrom = 0.0;
        playLooping(*wanted);
    }
    restWhenSilent();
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


void Sound::setPaused(bool on) {
    if (on == paused) return;
    paused = on;
    // The mixer holds every effect and the music: still, they stand where they are.
    ALLEGRO_MIXER* mixer = al_is_audio_installed() ? al_get_default_mixer() : nullptr;
    if (mixer) al_set_mixer_playing(mixer, !on);
}

bool Sound::isPaused() { return paused; }

void Sound::stopAll() {
    wanted = nullptr;
    wantedFrom = 0.0;
    fadeLength = 0.0;
    effectsEnd = 0.0;
    setPaused(false);
    if (!al_is_audio_installed()) return;
    al_stop_samples();
    if (playingMusic) al_set_audio_stream_playing(playingMusic, false);
    playingMusic = nullptr;
}
