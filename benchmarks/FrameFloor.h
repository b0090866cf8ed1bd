#pragma once

#include <allegro5/allegro.h>
#include <allegro5/allegro_font.h>

#include <vector>

// The pixels a game frame cannot do without, drawn with Allegro alone and none of
// the game's code: what any program showing the same picture would have to draw.
//   tiles():   the tinted floor and walls of the view, copied (every tile pixel is
//              opaque), and the darkness picture stretched over the whole screen.
//   typical(): that, plus the sprites the frame shows (heroes, monsters with their
//              weakness icon, items) and both heads-up displays.
//   onePass(): a single full-screen picture (the darkness stretched over the screen),
//              the unit in which a frame's extra work is counted.
// On a screen of another size the floor is what a game drawing natively at that size
// would draw: the scene scaled as the game's picture would be and centred, its tiles
// covering the whole screen (no bars), and the darkness stretched over all of it.
// The scene (cells, tint, view, where the sprites are) is plain data taken from a game.
class FrameFloor {
public:
    enum SpriteKind { kHero, kMonster, kItem };
    struct Sprite {
        float x, y;  // screen centre
        SpriteKind kind;
    };
    struct Scene {
        const int* cells = nullptr;  // row by row, `side` x `side`
        int side = 0;
        int cellSize = 64;
        ALLEGRO_COLOR tint;
        int viewX = 0, viewY = 0;  // world point at the screen's top-left
        std::vector<Sprite> sprites;
    };

    // Loads its pictures and font: call after the display exists.
    explicit FrameFloor(int screenWidth = 1280, int screenHeight = 720);
    ~FrameFloor();
    FrameFloor(const FrameFloor&) = delete;
    FrameFloor& operator=(const FrameFloor&) = delete;

    bool ready() const;
    void tiles(const Scene& scene) const;
    void typical(const Scene& scene) const;
    void onePass() const;

private:
    void tileLayer(const Scene& scene) const;
    void sprites(const Scene& scene) const;
    void overlay() const;
    void heads() const;

    int width, height;
    // Game coordinates to the screen: scaled to fit, centred.
    float scale, left, top;
    ALLEGRO_TRANSFORM place;

    ALLEGRO_BITMAP* tileset;
    ALLEGRO_BITMAP* darkness;
    ALLEGRO_BITMAP* hero;
    ALLEGRO_BITMAP* monster;
    ALLEGRO_BITMAP* icons;
    ALLEGRO_BITMAP* items;
    ALLEGRO_BITMAP* hud;
    ALLEGRO_FONT* clockFont;
    ALLEGRO_FONT* hudFont;
};
