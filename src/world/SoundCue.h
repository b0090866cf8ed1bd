#pragma once

#include <allegro5/allegro_audio.h>

// A sound something in the maze made during a step: the kind's shared sample, and
// the file it is loaded from on first use. The rules only note it; a screen plays it.
struct SoundCue {
    ALLEGRO_SAMPLE** sample;
    const char* path;
};
