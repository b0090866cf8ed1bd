#pragma once

#include <string>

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
    // The last seconds' clock beats a size larger as each second starts.
    static constexpr int kPulseFontSize = 56;
    static constexpr double kPulseSeconds = 0.15;
    // From here down the clock turns red and beats.
    static constexpr double kLastSeconds = 6.0;

    ALLEGRO_FONT* clockFont = nullptr;
    ALLEGRO_FONT* hudFont = nullptr;
    ALLEGRO_FONT* pulseFont = nullptr;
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
    // The clock, both heroes' frames and "TIME UP" once the clock has ended the game,
    // onto a picture of width x height; the darkness under them is drawn first, on its own.
    void draw(Player* const heroes[2], double timeLeft, bool timeUp, int width, int height);
    void drawDarkness(int width, int height) const;
    // Whole seconds left on a plate, centred at the top of a picture `width` wide: white,
    // then red and beating in the last seconds.
    void drawClock(double timeLeft, int width) const;
    // "TIME UP" across the middle, as the game ends by the clock.
    void drawTimeUp(int width, int height) const;
    // The HUD's dark plate with its rim, behind text that must read over any maze;
    // corners on the art's two-pixel grid.
    static void drawPlate(int x0, int y0, int x1, int y1);
    void drawHeroes(Player* const heroes[2]) const;
    // A network game held at the edge of what it may guess of the partner, or for
    // another reason (`line`, "" for that one); the plate widens for a longer line.
    void drawWaiting(int width, const std::string& line = std::string()) const;
    // Whether a box of the picture meets what the HUD draws at the top: both frames and
    // the clock. `bottom`, if given, gets the lowest edge of what it meets.
    static bool covers(float x0, float y0, float x1, float y1, float* bottom = nullptr);
    static constexpr const char* kWaitingText = "waiting for partner";
    // A paused game: the picture dimmed, the word in the clock's font, and under it
    // what goes on or leaves, one line each.
    void drawPaused(const char* heading, const char* const* lines, int count, int width, int height) const;
    // A word on a plate at the bottom's middle, clear of the frames and the clock: what
    // kind of game this is to the one looking, as a watcher's "WATCHING".
    void drawMark(const std::string& word, int width, int height) const;
    // A short note under the clock (a pause refused), in the waiting line's place.
    void drawNote(const char* note, int width) const;

private:
    void drawHero(Player* hero, int side) const;
    // Health as a bar in the frame's style, growing from the portrait's side.
    void drawBar(Player* hero, int side) const;
    // Under the frame, whom the hero can hurt: the icon the monsters it hurts wear.
    void drawHurts(Player* hero, int side) const;

    // Half the darkness is clear: that half is not drawn.
    mutable SparseOverlay darknessParts;
};
