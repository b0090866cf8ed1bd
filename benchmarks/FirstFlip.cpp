// Preloaded into a game program by benchmarks/process.py (LD_PRELOAD), never linked
// into the game. It wraps two Allegro calls to note, on CLOCK_MONOTONIC, when the
// display is asked for, when it exists and when the first frame has been flipped.
// The harness notes the same clock just before it starts the process.
//
//   DUNGEON_BENCH_TIMES=<file>   where the lines "<event> <nanoseconds>" go
//   DUNGEON_BENCH_EXIT=1         end the process right after the first flip
#include <dlfcn.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

struct ALLEGRO_DISPLAY;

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

}  // namespace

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
    const char* leave = std::getenv("DUNGEON_BENCH_EXIT");
    if (leave && leave[0] == '1') _exit(0);
}
