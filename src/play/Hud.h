#pragma once

#include <allegro5/allegro.h>
#include <allegro5/allegro_font.h>

#include "display/SparseOverlay.h"

class Player;

// What the game screen draws over the maze: the darkness around the view, the
// 90-second clock and each hero's frame with health, gold, name, slots and portrait.
// Hero 2's side mirrors hero 1's. The fonts and pictures are its own.
class Hud {
public:
    static constexpr int kClockFontSize = 50;
    static constexpr int kHudFontSize = 16;

    ALLEGRO_FONT* clockFont = nullptr;
    ALLEGRO_FONT* hudFont = nullptr;
    // Both heroes' frames, with two slots (top row) and one (bottom row).
    ALLEGRO_BITMAP* frames = nullptr;
    ALLEGRO_BITMAP* darkness = nullptr;
    // The heroes the computer steers: their badges are the computer's.
    bool byComputer[2] = {false, false};

    Hud() = default;
    ~Hud();
    Hud(const Hud&) = delete;
    Hud& operator=(const Hud&) = delete;

    // The pictures, at a game's start; each retries while it is missing.
    void loadPictures();
    // Everything, in its order, onto a picture of width x height.
    void draw(Player* const heroes[2], double timeLeft, int width, int height);
    void drawDarkness(int width, int height) const;
    // Whole seconds left, centred at the top of a picture `width` wide.
    void drawClock(double timeLeft, int width) const;
    void drawHeroes(Player* const heroes[2]) const;
    // A network game held at the edge of what it may guess of the partner.
    void drawWaiting(int width) const;
    // Whether a box of the picture meets what the HUD draws at the top: both frames and
    // the clock. `bottom`, if given, gets the lowest edge of what it meets.
    static bool covers(float x0, float y0, float x1, float y1, float* bottom = nullptr);
    static constexpr const char* kWaitingText = "waiting for partner";
    // A paused game: the picture dimmed, the word in the clock's font, and under it
    // what goes on or leaves, one line each.
    void drawPaused(const char* heading, const char* const* lines, int count, int width, int height) const;
    // A short note under the clock (a pause refused), in the waiting line's place.
    void drawNote(const char* note, int width) const;

private:
    void drawHero(Player* hero, int side) const;

    // Half the darkness is clear: that half is not drawn.
    mutable SparseOverlay darknessParts;
};
