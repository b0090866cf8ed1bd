// Preloaded into a game program by benchmarks/process.py (LD_PRELOAD), never linked
// into the game. It wraps a few Allegro calls to note, on CLOCK_MONOTONIC, when the
// display is asked for, when it exists and when the first frame has been flipped,
// how long the slow calls of start-up took until then, and when a game's music
// starts and when every sample is stopped (a game starts and ends). Older builds load
// assets by path, newer ones hand Allegro the bytes as a memory file; both are timed. The music is a looping
// sample in older builds and a stream in newer ones; both are noted. The harness notes the
// same clock just before it starts the process.
//
//   DUNGEON_BENCH_TIMES=<file>   where the lines "<event> <nanoseconds>" go
//   DUNGEON_BENCH_EXIT=1         end the process right after the first flip
#include <dlfcn.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

struct ALLEGRO_DISPLAY;
struct ALLEGRO_SAMPLE;
struct ALLEGRO_BITMAP;
struct ALLEGRO_FONT;
struct ALLEGRO_AUDIO_STREAM;
struct ALLEGRO_FILE;

namespace {

long long now() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1000000000LL + ts.tv_nsec;
}

void note(const char* event, long long when) {
    const char* path = std::getenv("DUNGEON_BENCH_TIMES");
    if (!path) return;
    if (FILE* f = std::fopen(path, "a")) {
        std::fprintf(f, "%s %lld\n", event, when);
        std::fclose(f);
    }
}

template <typename F>
F next(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

// Time spent in each wrapped call until the first flip.
enum Call { kSystem, kAudio, kReserve, kSample, kStream, kBitmap, kFont, kCalls };
const char* const kCallNames[kCalls] = {"in_install_system", "in_install_audio", "in_reserve_samples",
                                        "in_load_sample",    "in_load_audio_stream", "in_load_bitmap",
                                        "in_load_font"};
long long spent[kCalls] = {};

template <typename R, typename... A>
R timed(Call call, R (*real)(A...), A... args) {
    const long long begin = now();
    R result = real(args...);
    spent[call] += now() - begin;
    return result;
}

}  // namespace

extern "C" bool al_install_system(int version, int (*atexit_ptr)(void (*)(void))) {
    static auto real = next<bool (*)(int, int (*)(void (*)(void)))>("al_install_system");
    return timed(kSystem, real, version, atexit_ptr);
}

extern "C" bool al_install_audio(void) {
    static auto real = next<bool (*)(void)>("al_install_audio");
    return timed(kAudio, real);
}

extern "C" bool al_reserve_samples(int n) {
    static auto real = next<bool (*)(int)>("al_reserve_samples");
    return timed(kReserve, real, n);
}

extern "C" ALLEGRO_SAMPLE* al_load_sample(const char* path) {
    static auto real = next<ALLEGRO_SAMPLE* (*)(const char*)>("al_load_sample");
    return timed(kSample, real, path);
}

extern "C" ALLEGRO_SAMPLE* al_load_sample_f(ALLEGRO_FILE* file, const char* ident) {
    static auto real = next<ALLEGRO_SAMPLE* (*)(ALLEGRO_FILE*, const char*)>("al_load_sample_f");
    return timed(kSample, real, file, ident);
}

extern "C" ALLEGRO_AUDIO_STREAM* al_load_audio_stream(const char* path, size_t buffers, unsigned int samples) {
    static auto real = next<ALLEGRO_AUDIO_STREAM* (*)(const char*, size_t, unsigned int)>("al_load_audio_stream");
    return timed(kStream, real, path, buffers, samples);
}

extern "C" ALLEGRO_AUDIO_STREAM* al_load_audio_stream_f(ALLEGRO_FILE* file, const char* ident, size_t buffers,
                                                        unsigned int samples) {
    static auto real =
        next<ALLEGRO_AUDIO_STREAM* (*)(ALLEGRO_FILE*, const char*, size_t, unsigned int)>("al_load_audio_stream_f");
    return timed(kStream, real, file, ident, buffers, samples);
}

extern "C" ALLEGRO_BITMAP* al_load_bitmap(const char* path) {
    static auto real = next<ALLEGRO_BITMAP* (*)(const char*)>("al_load_bitmap");
    return timed(kBitmap, real, path);
}

extern "C" ALLEGRO_BITMAP* al_load_bitmap_f(ALLEGRO_FILE* file, const char* ident) {
    static auto real = next<ALLEGRO_BITMAP* (*)(ALLEGRO_FILE*, const char*)>("al_load_bitmap_f");
    return timed(kBitmap, real, file, ident);
}

extern "C" ALLEGRO_FONT* al_load_ttf_font(const char* path, int size, int flags) {
    static auto real = next<ALLEGRO_FONT* (*)(const char*, int, int)>("al_load_ttf_font");
    return timed(kFont, real, path, size, flags);
}

extern "C" ALLEGRO_FONT* al_load_ttf_font_f(ALLEGRO_FILE* file, const char* name, int size, int flags) {
    static auto real = next<ALLEGRO_FONT* (*)(ALLEGRO_FILE*, const char*, int, int)>("al_load_ttf_font_f");
    return timed(kFont, real, file, name, size, flags);
}

// A looping sample is the music, which starts with a game; the game's end stops every sample.
constexpr int kPlaymodeLoop = 0x101;

extern "C" bool al_play_sample(ALLEGRO_SAMPLE* sample, float gain, float pan, float speed, int loop, void* id) {
    static auto real = next<bool (*)(ALLEGRO_SAMPLE*, float, float, float, int, void*)>("al_play_sample");
    if (loop == kPlaymodeLoop) note("music_loop", now());
    return real(sample, gain, pan, speed, loop, id);
}

// A stream set playing is the music (the game streams nothing else).
extern "C" bool al_set_audio_stream_playing(ALLEGRO_AUDIO_STREAM* stream, bool playing) {
    static auto real = next<bool (*)(ALLEGRO_AUDIO_STREAM*, bool)>("al_set_audio_stream_playing");
    if (playing) note("music_loop", now());
    return real(stream, playing);
}

extern "C" void al_stop_samples(void) {
    static auto real = next<void (*)(void)>("al_stop_samples");
    note("stop_samples", now());
    real();
}

extern "C" ALLEGRO_DISPLAY* al_create_display(int w, int h) {
    static auto real = next<ALLEGRO_DISPLAY* (*)(int, int)>("al_create_display");
    note("create_begin", now());
    ALLEGRO_DISPLAY* display = real(w, h);
    note("create_end", now());
    return display;
}

extern "C" void al_flip_display(void) {
    static auto real = next<void (*)(void)>("al_flip_display");
    static bool first = true;
    real();
    if (!first) return;
    first = false;
    note("first_flip", now());
    for (int c = 0; c < kCalls; ++c) note(kCallNames[c], spent[c]);
    const char* leave = std::getenv("DUNGEON_BENCH_EXIT");
    if (leave && leave[0] == '1') _exit(0);
}
