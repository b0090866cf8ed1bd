#pragma once

#include <allegro5/allegro.h>

namespace Game {

class Engine;

// One screen of the program; exactly one is current at a time.
class Screen {
public:
    virtual ~Screen() {}
    virtual void start(Engine* engine) = 0;
    virtual void stop(Engine* engine) = 0;
    virtual void handleEvents(Engine* engine, ALLEGRO_EVENT* event) = 0;
    // Always advanced by exactly one fixed step.
    virtual void update(Engine* engine, double dt) = 0;
    // remainder: unsimulated time, at least 0 and less than one step.
    virtual void render(Engine* engine, double remainder) = 0;
    // Whether render with this remainder would draw other pixels than the frame this
    // screen drew last; `touched`: an update ran or an event reached the screen since.
    // The loop draws only when it would. Unless a screen knows better, it always would.
    virtual bool pictureChanged(bool touched, double remainder) const {
        (void)touched;
        (void)remainder;
        return true;
    }
    // The window lost the keyboard: the releases of held keys go elsewhere, so
    // everything held is let go now, as if released.
    virtual void releaseHeld(Engine*) {}
    // The program ends with this screen current (close button, a quit signal,
    // or the screen's own quit); called once, after the last pass.
    virtual void programEnds(Engine*) {}
};

}  // namespace Game
