// Text in the game's own TrueType font, rendered by Allegro and laid into an Image.
#pragma once

#include <string>

#include "Image.h"

struct ALLEGRO_FONT;

namespace Screens {

enum class Align { Left, Centre, Right };

class Fonts {
public:
    // Loads the font file at the sizes the pictures use; false if any fails.
    bool load(const std::string& path);
    ~Fonts();
    ALLEGRO_FONT* at(int size) const;

private:
    static constexpr int kSizes[] = {16, 24, 32, 50};
    ALLEGRO_FONT* fonts[4] = {nullptr, nullptr, nullptr, nullptr};
};

int textWidth(ALLEGRO_FONT* font, const std::string& text);

// y is the top of the text line, as with al_draw_text.
void drawText(Image& img, ALLEGRO_FONT* font, int x, int y, Rgba colour, Align align,
              const std::string& text);

// The same with a one-pixel-per-step dark rim all round (outline pixels thick)
// and an optional drop shadow, so the words stay readable over art.
void drawOutlinedText(Image& img, ALLEGRO_FONT* font, int x, int y, Rgba colour, Align align,
                      const std::string& text, int outline, Rgba rim, int shadow = 0);

}  // namespace Screens
