#include "support/Headless.h"

#include <allegro5/allegro.h>
#include <allegro5/allegro_acodec.h>
#include <allegro5/allegro_audio.h>
#include <allegro5/allegro_font.h>
#include <allegro5/allegro_image.h>
#include <allegro5/allegro_primitives.h>
#include <allegro5/allegro_ttf.h>

#include <cstdio>
#include <cstdlib>

#include <unistd.h>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif


// Allegro keeps a few allocations of its own threads and drivers until exit; the
// game's own leaks still show, since their stacks pass through the game's code.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:al_create_thread\n"
           "leak:libopenal.so\n"
           "leak:libasound.so\n"
           "leak:libfontconfig.so\n"
           // Allegro's Ogg stream keeps its buffers when the file is no Ogg Vorbis.
           "leak:_al_load_ogg_vorbis_audio_stream_f\n";
}

bool startHeadless() {
    // The silent OpenAL backend unless the caller chose another: no sound card is needed.
    setenv("ALSOFT_DRIVERS", "null", 0);
    if (!al_init()) return false;
    if (al_install_audio()) al_reserve_samples(16);
    al_init_acodec_addon();
    al_init_image_addon();
    al_init_primitives_addon();
    al_init_font_addon();
    al_init_ttf_addon();
    al_set_new_bitmap_flags(ALLEGRO_NO_PREMULTIPLIED_ALPHA);
    al_set_blender(ALLEGRO_ADD, ALLEGRO_ALPHA, ALLEGRO_INVERSE_ALPHA);
    return true;
}

void finishHeadless(int status) {
#if defined(__SANITIZE_ADDRESS__)
    __lsan_do_leak_check();
#endif
    std::fflush(stdout);
    std::fflush(stderr);
    _exit(status);
}
