#include "engine/Engine.h"

#include <allegro5/allegro_acodec.h>
#include <allegro5/allegro_font.h>
#include <allegro5/allegro_image.h>
#include <allegro5/allegro_primitives.h>
#include <allegro5/allegro_ttf.h>

#include <algorithm>
#include <cstdio>

#include "display/DisplayLoss.h"
#include "engine/Assets.h"
#include "engine/Screen.h"
#include "engine/Sound.h"
#include "system/QuitSignal.h"

namespace Game {

namespace {
constexpr double kRestSeconds = 0.01;
const char* const kMusicPath = "resources/music/Deep Buried Treasure.ogg";
const char* const kThemePath = "resources/music/The Dungeon Gate.ogg";

// Reports a failed start-up step on its own line; start-up carries on.
bool check(bool ok, const char* message) {
    if (!ok) std::fprintf(stderr, "%s\n", message);
    return ok;
}
}  // namespace

Engine::Engine() {
    // Before the first connection: a server lost from then on ends the program well.
    DisplayLoss::install(QuitSignal::post, [this] {
        if (looping.exchange(false)) screens[currentScreen]->programEnds(this);
    });
    // An X server that is starting over would turn Allegro away, and the window with it.
    displayWindow.connect();
    // Each step needs the system; without it the later calls would assert, so they
    // are skipped and only their lines are printed. What no first frame needs waits
    // for startDevices.
    const bool system = check(al_init(), "failed to initialize allegro!");
    check(system && al_init_image_addon(), "Failed to initialize al_init_image_addon!");
    check(system && al_init_primitives_addon(), "Failed to initialize al_init_primitives_addon!");
    if (system) al_init_font_addon();
    check(system && al_init_ttf_addon(), "failed to initialize the TTF font addon!");
    eventQueue = system ? al_create_event_queue() : nullptr;
    check(eventQueue != nullptr, "failed to create event_queue!");
    wait = [this](double seconds) {
        if (eventQueue) al_wait_for_event_timed(eventQueue, nullptr, static_cast<float>(seconds));
        else al_rest(seconds);
    };
    currentScreen = 0;
    quit = false;
    if (system) {
        al_set_new_bitmap_flags(ALLEGRO_NO_PREMULTIPLIED_ALPHA);
        al_set_blender(ALLEGRO_ADD, ALLEGRO_ALPHA, ALLEGRO_INVERSE_ALPHA);
    }
}

void Engine::startDevices() {
    if (devicesStarted) return;
    devicesStarted = true;
    const bool system = al_is_system_installed();
    const bool audio = check(system && al_install_audio(), "failed to initialize the audio!");
    check(system && al_init_acodec_addon(), "failed to initialize the audio codec addon!");
    // Reserving voices without an audio system aborts inside Allegro: skip it then.
    check(audio && al_reserve_samples(Sound::kEffectsAtOnce), "failed to reserve samples for audio!");
    // The pointer is only hidden in fullscreen: its events are not listened to, since no
    // screen uses them and its moves would only wake the loop.
    check(system && al_install_mouse(), "failed to initialize the mouse!");
    const bool keyboard = check(system && al_install_keyboard(), "failed to initialize the keyboard!");
    const bool pads = check(system && al_install_joystick(), "failed to initialize the joysticks!");
    if (eventQueue && keyboard) al_register_event_source(eventQueue, al_get_keyboard_event_source());
    if (eventQueue && pads) al_register_event_source(eventQueue, al_get_joystick_event_source());
    controls.pads.scan();
    displayWindow.watch();
    openMusic();
    // A screen that started before the music was there asked for it already.
    Sound::startWanted();
}

Engine::~Engine() {
    closeMusic();
    DisplayLoss::install(nullptr, nullptr);
}

void Engine::openMusic() {
    // Music that cannot be had is said by the loader, once, on stderr.
    if (!al_is_audio_installed()) return;
    Assets::load(music, kMusicPath);
    Assets::load(theme, kThemePath);
}

void Engine::closeMusic() {
    // Nothing may play from, or ask for, a slot of an engine that is going.
    Sound::stopAll();
    for (ALLEGRO_AUDIO_STREAM** stream : {&music, &theme}) {
        if (*stream) al_destroy_audio_stream(*stream);
        *stream = nullptr;
    }
}

void Engine::addScreen(int id, Screen* screen) { screens[id] = screen; }

bool Engine::run(bool fullscreen) {
    QuitSignal::install();
    if (!eventQueue) return false;
    if (!displayWindow.open(fullscreen, eventQueue)) return false;
    display = displayWindow.display;
    screens[currentScreen]->start(this);
    // The first frame, the moment the loop starts, comes before all that it does not
    // need: the window shows the game the sooner.
    draw(0.0);
    startDevices();
    loop();
    // The music's feeder thread waits on a queue that Allegro's clean-up at exit would
    // take away first, and the exit would hang: the music goes while the program runs.
    closeMusic();
    return true;
}

void Engine::loop() {
    accumulator = 0.0;
    lastTime = clock();
    stale = touched = true;
    looping = true;
    while (!quit) pass();
    // Nothing after the loop may touch a display that is gone.
    if (DisplayLoss::happened()) DisplayLoss::end();
    if (looping.exchange(false)) screens[currentScreen]->programEnds(this);
}

void Engine::pass() {
    const double now = clock();
    accumulator = std::min(accumulator + (now - lastTime), kMaxCatchUp);
    lastTime = now;

    ALLEGRO_EVENT event;
    while (eventQueue && al_get_next_event(eventQueue, &event)) dispatch(event);
    if (displayWindow.uncovered()) stale = true;
    if (QuitSignal::take()) quit = true;
    Sound::update();

    while (accumulator >= kStep) {
        accumulator -= kStep;
        screens[currentScreen]->update(this, kStep);
        touched = true;
        // Time spent inside update is deliberately not simulated.
        lastTime = clock();
    }

    // A frame the screen would draw as it is already shown is not drawn again.
    if ((stale || screens[currentScreen]->pictureChanged(touched, accumulator)) && draw(accumulator)) {
        stale = touched = false;
        rest(kRestSeconds);
    } else if (!quit) {
        wait(untilNextStep());
    }
}

double Engine::untilNextStep() const { return std::max(0.0, kStep - accumulator - (clock() - lastTime)); }

void Engine::dispatch(ALLEGRO_EVENT& event) {
    if (event.type == ALLEGRO_EVENT_DISPLAY_CLOSE) {
        quit = true;
        return;
    }
    if (DisplayWindow::showsAnew(event)) stale = true;
    if (displayWindow.handle(event)) return;
    // Keys released in another window never come back to us as key-ups: the
    // screen lets go of what it holds, and the pads forget theirs on every screen.
    if (event.type == ALLEGRO_EVENT_DISPLAY_SWITCH_OUT) {
        screens[currentScreen]->releaseHeld(this);
        controls.releaseAll();
    }
    screens[currentScreen]->handleEvents(this, &event);
    touched = true;
}

bool Engine::draw(double remainder) {
    // Without a window (tests, benchmarks) the screen draws onto whatever target is set.
    if (!displayWindow.display) {
        screens[currentScreen]->render(this, remainder);
        if (display) al_flip_display();
        return true;
    }
    if (!displayWindow.beginFrame()) return false;
    screens[currentScreen]->render(this, remainder);
    displayWindow.endFrame();
    return true;
}

void Engine::jumpScreen(int id) {
    screens[currentScreen]->stop(this);
    currentScreen = id;
    screens[currentScreen]->start(this);
    stale = true;
}

}  // namespace Game
