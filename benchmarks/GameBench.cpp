// The game's cost, in process: maze, game start, ticks, frames, memory over many games.
//
//   dungeon-bench [benchmark flags]            maze, start, ticks, memory-bitmap frames
//   dungeon-bench --display --frames N         one number per frame of N games (to compare builds)
//   dungeon-bench --display --round K          K frames of each of: empty, one full-screen pass,
//                                              the two required-pixel floors, the viewport alone
//                                              and the game, taken in turn; one JSON line
//   ... --display --fullscreen ...             the game's display opened fullscreen: the screen's
//                                              size, the game's picture scaled to it
//   dungeon-bench --games N                    N whole games back to back; memory after each,
//                                              and what each game came to (to compare builds)
//   dungeon-bench --loop                       the engine's loop through the front end and a
//                                              game, a digest of the picture after every pass
//   dungeon-bench --loop --every-pass          the same with a frame drawn on every pass, as
//                                              the loop did before it skipped unchanged ones
//
// Run from the project root (resources/ by relative path), with ALSOFT_DRIVERS=null.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "BenchWorld.h"
#include "FrameFloor.h"
#include "LoopDigest.h"
#include "display/DisplayWindow.h"
#include "display/GameSize.h"
#include "display/Viewport.h"
#include "engine/Engine.h"
#include "world/Entity.h"
#include "match/Match.h"
#include "world/Camera.h"
#include "world/Map.h"
#include "world/MazeGenerator.h"
#include "world/Random.h"

namespace {

// Ticks and starts are timed on this thread's processor clock: the machine is shared,
// and time spent waiting for a core is not the game's cost.
double cpuNow() {
    timespec ts;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec + ts.tv_nsec * 1e-9;
}

// More ticks than any game can last (90 s at 60 ticks, 2 s of ending, some slack).
constexpr int kTickCap = 6000;
// Seconds of scripted play before a frame is measured, so attacks and effects are on screen.
constexpr int kWarmTicks = 120;
// Seeds of the repeatable games; every measured game takes the next one.
unsigned nextSeed = 1000;

BenchWorld* world = nullptr;

// A 1280 x 720 memory bitmap as the drawing target, as the drawing tests use.
class MemoryTarget {
public:
    MemoryTarget() {
        const int flags = al_get_new_bitmap_flags();
        al_set_new_bitmap_flags(flags | ALLEGRO_MEMORY_BITMAP);
        bitmap = al_create_bitmap(Game::Engine::kWidth, Game::Engine::kHeight);
        al_set_new_bitmap_flags(flags);
        al_set_target_bitmap(bitmap);
    }
    ~MemoryTarget() {
        al_set_target_bitmap(nullptr);
        al_destroy_bitmap(bitmap);
    }

private:
    ALLEGRO_BITMAP* bitmap;
};

// Plays the scripted game on until it is over; returns the update time of each tick.
std::vector<double> playOut(int tickCap = kTickCap) {
    std::vector<double> ticks;
    ticks.reserve(tickCap);
    while (world->playing() && static_cast<int>(ticks.size()) < tickCap) {
        world->scriptedInput();
        const double begin = cpuNow();
        world->game.update(&world->engine, Game::Engine::kStep);
        ticks.push_back(cpuNow() - begin);
    }
    return ticks;
}

// A game a little way in: heroes moved, attacks and effects about.
void warmGame() {
    world->startGame(nextSeed);
    playOut(kWarmTicks);
}

void MazeGeneration(benchmark::State& state) {
    for (auto _ : state) {
        Random random(++nextSeed);
        MazeGenerator generator(random);
        generator.generateMaze();
        benchmark::DoNotOptimize(generator.grid);
    }
}

void GameStart(benchmark::State& state) {
    for (auto _ : state) {
        const double begin = cpuNow();
        world->startGame(++nextSeed);
        state.SetIterationTime(cpuNow() - begin);
        world->game.stop(&world->engine);
    }
}

// The first tick of a freshly started game: the world is at its fullest.
void TickFullWorld(benchmark::State& state) {
    for (auto _ : state) {
        world->startGame(++nextSeed);
        const double begin = cpuNow();
        world->game.update(&world->engine, Game::Engine::kStep);
        state.SetIterationTime(cpuNow() - begin);
    }
}

// One whole game per iteration with scripted random input; the time is the mean tick.
void TickWholeGame(benchmark::State& state) {
    double worst = 0.0;
    double worstAt = 0.0;
    double count = 0.0;
    for (auto _ : state) {
        world->startGame(++nextSeed);
        const std::vector<double> ticks = playOut();
        double sum = 0.0;
        for (double t : ticks) sum += t;
        state.SetIterationTime(ticks.empty() ? 0.0 : sum / ticks.size());
        const auto slowest = std::max_element(ticks.begin(), ticks.end());
        if (slowest != ticks.end() && *slowest > worst) {
            worst = *slowest;
            worstAt = static_cast<double>(slowest - ticks.begin());
        }
        count += ticks.size();
    }
    state.counters["ticks"] = benchmark::Counter(count, benchmark::Counter::kAvgIterations);
    state.counters["worst_tick_us"] = worst * 1e6;
    state.counters["worst_tick_at"] = worstAt;
}

// The first seconds of a game with the argument times its monsters, items and gold;
// the time is the mean tick.
void TickCrowded(benchmark::State& state) {
    constexpr int kCrowdTicks = 300;
    double worst = 0.0;
    for (auto _ : state) {
        world->startGame(++nextSeed, static_cast<int>(state.range(0)));
        const std::vector<double> ticks = playOut(kCrowdTicks);
        double sum = 0.0;
        for (double t : ticks) sum += t;
        state.SetIterationTime(ticks.empty() ? 0.0 : sum / ticks.size());
        for (double t : ticks) worst = std::max(worst, t);
    }
    state.counters["worst_tick_us"] = worst * 1e6;
    state.counters["entities"] = static_cast<double>(world->game.session->match()->entities.size());
}

void MemoryFrameEmpty(benchmark::State& state) {
    MemoryTarget target;
    for (auto _ : state) al_clear_to_color(al_map_rgb(0, 0, 0));
}

void MemoryFrameMap(benchmark::State& state) {
    MemoryTarget target;
    const Map map(nextSeed);
    // The maze's corner at the screen's, where a new map used to put the view.
    const Camera camera(Vector2D(kGameWidth / 2, kGameHeight / 2));
    for (auto _ : state) {
        al_clear_to_color(al_map_rgb(0, 0, 0));
        map.render(camera);
    }
}

void MemoryFrameGame(benchmark::State& state) {
    MemoryTarget target;
    warmGame();
    for (auto _ : state) world->game.render(&world->engine, 0.0);
}

double processCpuNow() {
    timespec ts;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec + ts.tv_nsec * 1e-9;
}

double wallNow() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec + ts.tv_nsec * 1e-9;
}

double median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The warm game's view as plain data for the floors: its cells, tint, view, and a
// sprite for each hero, attack, monster and item whose sprite reaches into the screen.
FrameFloor::Scene sceneOf(const Game::GameScreen& game) {
    FrameFloor::Scene scene;
    const Match& match = *game.session->match();
    scene.cells = &match.map.grid()[0][0];
    scene.side = Map::kCells;
    scene.cellSize = Map::kCellSize;
    scene.tint = match.map.tint;
    const BoundingBox view = game.camera.getBounds();
    scene.viewX = static_cast<int>(view.getMinX());
    scene.viewY = static_cast<int>(view.getMinY());
    for (const Entity* e : match.entities) {
        const Vector2D at = game.camera.toScreen(e->position);
        if (at.x + Entity::kSize / 2 <= 0 || at.x - Entity::kSize / 2 >= Game::Engine::kWidth ||
            at.y + Entity::kSize / 2 <= 0 || at.y - Entity::kSize / 2 >= Game::Engine::kHeight)
            continue;
        const FrameFloor::SpriteKind kind = e->type == Entity::kMonster ? FrameFloor::kMonster
                                            : e->type == Entity::kItem  ? FrameFloor::kItem
                                                                        : FrameFloor::kHero;
        scene.sprites.push_back({static_cast<float>(at.x), static_cast<float>(at.y), kind});
    }
    return scene;
}

// One round of frames on the display: the empty frame, one full-screen pass, the two
// floors at the display's size, the viewport's own work (bars and the scaled copy, with
// nothing drawn into the picture) and the game frame (drawn as the engine draws it,
// through the window's viewport) take turns frame by frame, the first of each turn
// rotating, so that all meet the same load. Prints the median wall and processor time
// of each as JSON.
int frameRound(int frames) {
    Game::DisplayWindow& window = world->engine.displayWindow;
    const int width = al_get_display_width(window.display), height = al_get_display_height(window.display);
    al_set_target_backbuffer(window.display);
    warmGame();
    FrameFloor floor(width, height);
    if (!floor.ready()) {
        std::fprintf(stderr, "the floor's pictures or font did not load (run from the project root)\n");
        return 1;
    }
    const FrameFloor::Scene scene = sceneOf(world->game);
    constexpr int kKinds = 6;
    const char* const names[kKinds] = {"empty", "one_pass", "floor_tiles", "floor_typical", "viewport", "game"};
    auto draw = [&](int which) {
        if (which >= kKinds - 2) {
            if (window.beginFrame()) {
                if (which == kKinds - 1) world->game.render(&world->engine, 0.0);
                window.endFrame();
            }
            return;
        }
        al_set_target_backbuffer(window.display);
        switch (which) {
        case 0: al_clear_to_color(al_map_rgb(0, 0, 0)); break;
        case 1: floor.onePass(); break;
        case 2: floor.tiles(scene); break;
        default: floor.typical(scene); break;
        }
        al_flip_display();
    };
    // One untimed frame of each: pictures loaded, drawing states compiled.
    for (int v = 0; v < kKinds; ++v) draw(v);
    std::vector<double> wall[kKinds], cpu[kKinds];
    for (int i = 0; i < frames; ++i) {
        for (int k = 0; k < kKinds; ++k) {
            const int v = (i + k) % kKinds;
            const double w0 = wallNow(), c0 = processCpuNow();
            draw(v);
            cpu[v].push_back((processCpuNow() - c0) * 1e6);
            wall[v].push_back((wallNow() - w0) * 1e6);
        }
    }
    const Viewport& viewport = window.viewport;
    std::printf("{\"screen\": \"%dx%d\", \"scale\": %.4f, \"direct\": %s, \"shader\": %s, \"sprites\": %zu", width,
                height, viewport.getScale(), viewport.isDirect() ? "true" : "false",
                al_get_display_flags(window.display) & ALLEGRO_PROGRAMMABLE_PIPELINE ? "true" : "false",
                scene.sprites.size());
    for (int v = 0; v < kKinds; ++v)
        std::printf(", \"%s\": {\"wall_us\": %.1f, \"cpu_us\": %.1f}", names[v], median(wall[v]), median(cpu[v]));
    std::printf("}\n");
    return 0;
}

// Whole games at full speed, one after another in this process, with a frame drawn
// now and then so that drawing's own allocations count too.
int playGames(int games) {
    constexpr int kFrameEvery = 300;
    MemoryTarget target;
    // The last columns tell two builds' games apart: the score, the classes, and the next
    // draw of the game's generator, which every random choice of the game has moved on.
    std::printf("game rss_kib heap_bytes asset_loads asset_heap_bytes ticks score classes next_draw\n");
    for (int g = 1; g <= games; ++g) {
        world->startGame(++nextSeed);
        int ticks = 0;
        while (world->playing() && ticks < kTickCap) {
            world->scriptedInput();
            world->game.update(&world->engine, Game::Engine::kStep);
            if (++ticks % kFrameEvery == 0) world->game.render(&world->engine, 0.0);
        }
        const GameResult& result = world->lastResult;
        Random after = world->game.session->match()->map.random;
        std::printf("%d %ld %ld %d %ld %d %d %d%d %d\n", g, residentKib(), heapInUseBytes(), assetTally().loads,
                    assetTally().heapBytes, ticks, result.points, result.classes[0], result.classes[1], after.next());
        std::fflush(stdout);
    }
    std::printf("peak_rss_kib %ld\n", peakResidentKib());
    return 0;
}

// Frames of a few scripted games, each reduced to one number, so that two builds
// can be shown to draw the very same pixels.
int frameDigests(int games) {
    ALLEGRO_BITMAP* back = al_get_backbuffer(world->engine.display);
    for (int g = 1; g <= games; ++g) {
        al_set_target_backbuffer(world->engine.display);
        world->startGame(nextSeed + g);
        playOut(kWarmTicks * g);
        world->game.render(&world->engine, 0.0);
        ALLEGRO_LOCKED_REGION* region = al_lock_bitmap(back, ALLEGRO_PIXEL_FORMAT_ABGR_8888, ALLEGRO_LOCK_READONLY);
        unsigned long long hash = 1469598103934665603ULL;
        for (int y = 0; y < Game::Engine::kHeight; ++y) {
            const unsigned char* row = static_cast<const unsigned char*>(region->data) + y * region->pitch;
            for (int x = 0; x < Game::Engine::kWidth * 4; ++x) hash = (hash ^ row[x]) * 1099511628211ULL;
        }
        al_unlock_bitmap(back);
        al_flip_display();
        std::printf("frame %d %016llx\n", g, hash);
    }
    return 0;
}

// Frames of a few scripted games as the player sees them, through the window's viewport
// (bars, scaling), saved as PNG files `prefix`-g.png, so that two builds' pictures can be
// laid side by side and subtracted.
int framePictures(int games, const char* prefix) {
    Game::DisplayWindow& window = world->engine.displayWindow;
    for (int g = 1; g <= games; ++g) {
        world->startGame(nextSeed + g);
        playOut(kWarmTicks * g);
        if (!window.beginFrame()) return 1;
        world->game.render(&world->engine, 0.0);
        window.viewport.finish();
        char path[512];
        std::snprintf(path, sizeof path, "%s-%d.png", prefix, g);
        if (!al_save_bitmap(path, al_get_backbuffer(window.display))) {
            std::fprintf(stderr, "could not save %s\n", path);
            return 1;
        }
        al_flip_display();
        std::printf("picture %d %s\n", g, path);
    }
    return 0;
}

}  // namespace

namespace {

int measure(int argc, char** argv) {
    bool display = false;
    bool fullscreen = false;
    int games = 0;
    int digests = 0;
    int round = 0;
    bool loop = false;
    bool everyPass = false;
    const char* pictures = nullptr;
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--display") == 0) display = true;
        else if (std::strcmp(argv[i], "--fullscreen") == 0) fullscreen = true;
        else if (std::strcmp(argv[i], "--games") == 0 && i + 1 < argc) games = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) digests = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--round") == 0 && i + 1 < argc) round = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--loop") == 0) loop = true;
        else if (std::strcmp(argv[i], "--every-pass") == 0) everyPass = true;
        else if (std::strcmp(argv[i], "--pictures") == 0 && i + 1 < argc) pictures = argv[++i];
        else rest.push_back(argv[i]);
    }
    setenv("ALSOFT_DRIVERS", "null", 0);

    world = new BenchWorld();
    if (games > 0) return playGames(games);
    if (loop) return loopDigests(*world, everyPass);

    if (display) {
        // Opened as the engine opens it (same flags, same fitting to the screen), before
        // anything loads, so pictures become display bitmaps.
        ALLEGRO_EVENT_QUEUE* queue = al_create_event_queue();
        if (!queue || !world->engine.displayWindow.open(fullscreen, queue)) {
            std::fprintf(stderr, "no display: run under X (benchmarks/run.sh starts Xvfb)\n");
            return 1;
        }
        world->engine.display = world->engine.displayWindow.display;
        if (digests > 0 && pictures) return framePictures(digests, pictures);
        if (digests > 0) return frameDigests(digests);
        if (round > 0) return frameRound(round);
        std::fprintf(stderr, "--display needs --frames N [--pictures PREFIX] or --round K\n");
        return 1;
    } else {
        benchmark::RegisterBenchmark("MazeGeneration", MazeGeneration)->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark("GameStart", GameStart)->UseManualTime()->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark("TickFullWorld", TickFullWorld)
            ->UseManualTime()
            ->Iterations(200)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark("TickWholeGame", TickWholeGame)
            ->UseManualTime()
            ->Iterations(1)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark("TickCrowded", TickCrowded)
            ->Arg(1)
            ->Arg(2)
            ->Arg(10)
            ->Arg(20)
            ->UseManualTime()
            ->Iterations(1)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark("MemoryFrameEmpty", MemoryFrameEmpty)->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark("MemoryFrameMap", MemoryFrameMap)->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark("MemoryFrameGame", MemoryFrameGame)->Unit(benchmark::kMicrosecond);
    }

    int count = static_cast<int>(rest.size());
    benchmark::Initialize(&count, rest.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const int status = measure(argc, argv);
    if (world) world->stopDevices();
    return status;
}
