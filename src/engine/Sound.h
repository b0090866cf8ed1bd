#pragma once

#include <allegro5/allegro_audio.h>

#include <functional>
#include <string>

// Plays the game's sounds. Effects are samples and play once, centred, normal speed;
// the music is a stream and loops, from its beginning each time it starts. Both play
// at their volume from the settings, full (gain 1) unless the player turned one down.
// Without an audio system or a loaded sound nothing plays.
class Sound {
public:
    // Loads the sample into its slot if needed and plays it once.
    static void play(ALLEGRO_SAMPLE*& slot, const char* path);
    // Plays an already loaded sample once (null: nothing).
    static void play(ALLEGRO_SAMPLE* sample);
    // Null, or before the audio system is up, the music is only asked for.
    static void playLooping(ALLEGRO_AUDIO_STREAM* music);
    // The music was asked for and not stopped since.
    static bool isMusicWanted();
    // Stops the effects and the music, paused or not.
    static void stopAll();
    // Paused, the effects and the music hold where they are and go on from there.
    static void setPaused(bool paused);
    static bool isPaused();
    // While muted nothing starts playing, effects nor music (the attract demo).
    static void setMuted(bool muted);
    static bool isMuted();
    // Volumes from 0 (silent) to 1 (as loud as the samples are).
    static void setVolumes(float music, float effects);
    // While nothing plays, the mixer lets go of the sound device, whose driver would
    // otherwise keep waking to play silence; the next sound takes it back. The loop
    // asks once a pass.
    static void restWhenSilent();
    // Effects that can sound at once (reserved at start-up).
    static constexpr int kEffectsAtOnce = 16;

    // Told about every effect the game plays by path, loaded or not; tests listen here.
    static std::function<void(const std::string& path)> onPlay;
};
