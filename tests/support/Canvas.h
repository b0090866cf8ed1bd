#pragma once

#include <allegro5/allegro.h>

#include <string>
#include <vector>

// A memory bitmap made the drawing target for one test, cleared to black.
class Canvas {
public:
    explicit Canvas(int width = 1280, int height = 720);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    struct Rgba {
        int r, g, b, a;
        bool operator==(const Rgba& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    };
    Rgba at(int x, int y) const;
    bool isBlack(int x, int y) const;
    ALLEGRO_BITMAP* bitmap() const { return target; }
    // Writes the canvas as a PNG, to look at when a test fails.
    void save(const std::string& path) const;

    // A new memory bitmap with straight (not premultiplied) alpha, so pixels read back as drawn.
    static ALLEGRO_BITMAP* memoryBitmap(int width, int height);
    // A memory bitmap filled with one colour, for a sprite sheet with known pixels.
    static ALLEGRO_BITMAP* solid(int width, int height, ALLEGRO_COLOR color);

private:
    ALLEGRO_BITMAP* target;
    ALLEGRO_BITMAP* previous;
};

// Collects the sound paths the game asks to play while it is alive.
class SoundLog {
public:
    SoundLog();
    ~SoundLog();
    const std::vector<std::string>& played() const { return paths; }
    int count(const std::string& path) const;
    void clear() { paths.clear(); }

private:
    std::vector<std::string> paths;
};
