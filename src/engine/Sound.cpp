#include "engine/Sound.h"

#include "engine/Assets.h"

std::function<void(const std::string& path)> Sound::onPlay;

namespace {
constexpr float kFullGain = 1.0f;
constexpr float kPan = 0.0f;
constexpr float kSpeed = 1.0f;
bool muted = false;

float musicGain = kFullGain;
float effectsGain = kFullGain;

void start(ALLEGRO_SAMPLE* sample, ALLEGRO_PLAYMODE mode) {
    // Allegro asserts when asked to play without an audio system.
    if (muted || !sample || !al_is_audio_installed()) return;
    // The music is the only sample that loops.
    const float gain = mode == ALLEGRO_PLAYMODE_LOOP ? musicGain : effectsGain;
    al_play_sample(sample, gain, kPan, kSpeed, mode, nullptr);
}
}  // namespace

void Sound::setVolumes(float music, float effects) {
    musicGain = music;
    effectsGain = effects;
}

void Sound::play(ALLEGRO_SAMPLE*& slot, const char* path) {
    if (muted) return;
    if (onPlay) onPlay(path);
    start(Assets::load(slot, path), ALLEGRO_PLAYMODE_ONCE);
}

void Sound::play(ALLEGRO_SAMPLE* sample) { start(sample, ALLEGRO_PLAYMODE_ONCE); }

void Sound::playLooping(ALLEGRO_SAMPLE* sample) { start(sample, ALLEGRO_PLAYMODE_LOOP); }

void Sound::setMuted(bool on) { muted = on; }

bool Sound::isMuted() { return muted; }

void Sound::stopAll() {
    if (al_is_audio_installed()) al_stop_samples();
}
