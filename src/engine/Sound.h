#pragma once

#include <allegro5/allegro_audio.h>

#include <functional>
#include <string>

// Plays the game's sounds. Effects are samples and play once, centred, normal speed;
// a music is a stream and loops, from its beginning each time it starts, one music at
// a time. Both play at their volume from the settings, full (gain 1) unless the player
// turned one down. Without an audio system or a loaded sound nothing plays.
class Sound {
public:
    // Loads the sample into its slot if needed and plays it once.
    static void play(ALLEGRO_SAMPLE*& slot, const char* path);
    // Plays an already loaded sample once (null: nothing).
    static void play(ALLEGRO_SAMPLE* sample);
    // Starts the music in the slot from its beginning, in place of any other; already
    // playing (and not fading out), it goes on. Null, or before the audio system is up,
    // it is only asked for, and startWanted plays it once the slot is filled.
    static void playLooping(ALLEGRO_AUDIO_STREAM*& music);
    // As playLooping, once every effect playing now has rung out.
    static void playLoopingAfterEffects(ALLEGRO_AUDIO_STREAM*& music);
    static void startWanted();
    // The music in this slot was asked for and neither stopped nor faded out since.
    static bool isWanted(ALLEGRO_AUDIO_STREAM*& music);
    // The music playing falls to silence over `seconds`, then stops; the effects play on.
    static void fadeOutMusic(double seconds);
    static void stopEffects();
    // Stops the effects and the music, paused, fading or not.
    static void stopAll();
    // Paused, the effects and the music hold where they are and go on from there.
    static void setPaused(bool paused);
    static bool isPaused();
    // While muted nothing starts playing, effects nor music; a music playing goes on (the
    // attract demo's game is silent under the title's theme).
    static void setMuted(bool muted);
    static bool isMuted();
    // Volumes from 0 (silent) to 1 (as loud as the samples are); the music playing
    // takes its own at once.
    static void setVolumes(float music, float effects);
    // Once a pass of the loop: a fade goes on, a music waiting for the effects starts,
    // and the mixer rests when nothing plays.
    static void update();
    // While nothing plays, the mixer lets go of the sound device, whose driver would
    // otherwise keep waking to play silence; the next sound takes it back.
    static void restWhenSilent();
    // Effects that can sound at once (reserved at start-up).
    static constexpr int kEffectsAtOnce = 16;

    // Told about every effect the game plays by path, loaded or not; tests listen here.
    static std::function<void(const std::string& path)> onPlay;
};
