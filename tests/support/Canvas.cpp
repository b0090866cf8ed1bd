/*
 * Gives tests a drawing surface in ordinary memory and a record of the sounds asked for. Both
 * classes hold global state while alive: Canvas takes over Allegro's target bitmap and later puts
 * the earlier one back, so nested canvases must end in reverse order. SoundLog occupies the single
 * Sound::onPlay slot, so a second log would displace the first.
 */
#include "support/Canvas.h"

#include <allegro5/allegro_image.h>

#include <algorithm>

#include "engine/Sound.h"

Canvas::Canvas(int width, int height) : target(memoryBitmap(width, height)), previous(al_get_target_bitmap()) {
    al_set_target_bitmap(target);
    al_clear_to_color(al_map_rgb(0, 0, 0));
}

Canvas::~Canvas() {
    // The earlier target goes back first, so the bitmap is no longer being drawn to when it is
    // destroyed.
    al_set_target_bitmap(previous);
    al_destroy_bitmap(target);
}

Canvas::Rgba Canvas::at(int x, int y) const {
    unsigned char r, g, b, a;
    al_unmap_rgba(al_get_pixel(target, x, y), &r, &g, &b, &a);
    return Rgba{r, g, b, a};
}

bool Canvas::isBlack(int x, int y) const {
    const Rgba c = at(x, y);
    return c.r == 0 && c.g == 0 && c.b == 0;
}

void Canvas::save(const std::string& path) const { al_save_bitmap(path.c_str(), target); }

ALLEGRO_BITMAP* Canvas::memoryBitmap(int width, int height) {
    // The flags apply to every bitmap created later, so they are put back after this one.
    const int flags = al_get_new_bitmap_flags();
    al_set_new_bitmap_flags(ALLEGRO_MEMORY_BITMAP | ALLEGRO_NO_PREMULTIPLIED_ALPHA);
    ALLEGRO_BITMAP* bitmap = al_create_bitmap(width, height);
    al_set_new_bitmap_flags(flags);
    return bitmap;
}

ALLEGRO_BITMAP* Canvas::solid(int width, int height, ALLEGRO_COLOR color) {
    ALLEGRO_BITMAP* bitmap = memoryBitmap(width, height);
    ALLEGRO_BITMAP* previous = al_get_target_bitmap();
    al_set_target_bitmap(bitmap);
    al_clear_to_color(color);
    al_set_target_bitmap(previous);
    return bitmap;
}

SoundLog::SoundLog() {
    // The callback holds this object's address, so the destructor must unhook it.
    Sound::onPlay = [this](const std::string& path) { paths.push_back(path); };
}

SoundLog::~SoundLog() { Sound::onPlay = nullptr; }

int SoundLog::count(const std::string& path) const {
    return static_cast<int>(std::count(paths.begin(), paths.end(), path));
}
