#pragma once

#include <allegro5/allegro.h>

#include "display/GameSize.h"

// Where the game's picture stands on a target of any size: as large
// as fits with its shape kept, centred, black bars on the rest. Everything the
// game draws stays in game coordinates; this is the one place that maps them.
//
// A frame goes through begin() and finish(). Where every art pixel (the art is drawn
// on a grid of two game pixels) lands on whole target pixels, at scales 1, 1.5, 2,
// 2.5, 3 ..., the game draws straight onto the target under a scaling transform, with
// nearest filtering, moved to its place when there are bars. Below a scale of 1 on the
// display it draws straight on as well, a shader filtering every picture bilinearly,
// which gives what a bilinear copy of the game-size picture would. At any other
// scale it draws into one picture of game size, which finish() puts on the target in a
// single sharp scaled copy.
class Viewport {
public:
    Viewport() = default;
    ~Viewport();
    Viewport(const Viewport&) = delete;
    Viewport& operator=(const Viewport&) = delete;

    // The mapping for a target of this size (at least 1 x 1 is assumed).
    void fit(int targetWidth, int targetHeight);
    double getScale() const { return scale; }
    // The picture's rectangle on the target, in whole target pixels.
    int getX() const { return x; }
    int getY() const { return y; }
    int getWidth() const { return width; }
    int getHeight() const { return height; }
    // True when the game draws straight onto the target, without a picture in between
    // (known for the target of the last begin()).
    bool isDirect() const;
    // True when it does so with every picture filtered, below a scale of 1.
    bool isFiltered() const { return filtered; }
    // Game pixels of one art pixel.
    static constexpr int kArtPixel = 2;

    // A point on the target or in the game's picture.
    struct Point {
        double x;
        double y;
    };
    Point toScreen(const Point& game) const;
    Point toGame(const Point& screen) const;

    // Fits the mapping to `target` and makes the game's drawing land on it.
    void begin(ALLEGRO_BITMAP* target);
    // Puts the frame on the target: the bars, and the scaled picture when there is one.
    void finish();
    // Forgets the picture and the shader, e.g. when the display's textures were lost.
    void release();

private:
    bool landsWhole() const;
    // Whether the target can be drawn on with every picture filtered.
    bool canFilter();
    void prepareScaledPicture();
    void useSharpShader(bool on);
    void clearRectangle(int x, int y, int w, int h) const;
    void drawBars() const;

    double scale = 1.0;
    int x = 0;
    int y = 0;
    int width = kGameWidth;
    int height = kGameHeight;
    int targetWidth = kGameWidth;
    int targetHeight = kGameHeight;

    ALLEGRO_BITMAP* target = nullptr;
    // The frame at game size when the scale is not 1; owned here.
    ALLEGRO_BITMAP* picture = nullptr;
    // Keeps pixel art crisp and even at any scale; null where shaders are not to be had.
    ALLEGRO_SHADER* shader = nullptr;
    bool shaderTried = false;
    // Filters every picture drawn below a scale of 1; null where it cannot be built.
    ALLEGRO_SHADER* filterShader = nullptr;
    bool filterTried = false;
    bool filtered = false;
};
