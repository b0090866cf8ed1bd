// Draws the game's screen pictures into resources/graphics/.
//
// Usage, from the project root: make-screens [preview-folder [sprite-folder]]
// Reads tools/font/glyphs.txt, resources/fonts/acttfpc/ATARCC__.ttf and the
// sprite sheets in resources/graphics/; writes playerhud.png, darkness.png,
// title.png, credits.png, instructions.png and gameover.png there, and two sheets for
// looking at (every game text, a mock game frame) into the preview folder.
#include <allegro5/allegro.h>
#include <allegro5/allegro_font.h>
#include <allegro5/allegro_image.h>
#include <allegro5/allegro_primitives.h>
#include <allegro5/allegro_ttf.h>

#include <cstdio>
#include <string>

#include "Pictures.h"

using namespace Screens;

namespace {

bool write(const Image& img, const std::string& path) {
    if (img.save(path)) return true;
    std::fprintf(stderr, "could not write %s\n", path.c_str());
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string preview = argc > 1 ? argv[1] : "tools/screens/build";
    if (!al_init() || !al_init_image_addon() || !al_init_font_addon() || !al_init_ttf_addon() ||
        !al_init_primitives_addon()) {
        std::fprintf(stderr, "could not start Allegro\n");
        return 1;
    }
    {
        Kit kit;
        kit.sprites = argc > 2 ? argv[2] : "resources/graphics";
        if (!kit.fonts.load("resources/fonts/acttfpc/ATARCC__.ttf") ||
            !kit.lettering.load("tools/font/glyphs.txt")) {
            std::fprintf(stderr, "run from the project root after tools/font/make.sh\n");
            return 1;
        }
        const std::string out = "resources/graphics/";
        const Image hud = makePlayerHud(kit);
        const Image darkness = makeDarkness();
        const Image title = makeTitle(kit);
        const Image credits = makeCredits(kit);
        bool ok = write(hud, out + "playerhud.png") && write(darkness, out + "darkness.png") &&
                  write(title, out + "title.png") && write(credits, out + "credits.png") &&
                  write(makeInstructions(kit), out + "instructions.png") &&
                  write(makeGameOver(kit), out + "gameover.png") && write(makeHighScores(kit), out + "highscores.png");
        ok = ok && write(makeFontCheck(kit), preview + "/fontcheck.png") &&
             write(makeMockFrame(kit, hud, darkness), preview + "/mockframe.png") &&
             write(makeZoom(hud, 4), preview + "/hudzoom.png") &&
             write(makeTitleMock(kit, title, credits), preview + "/titlescreen.png");
        if (!ok) return 1;
    }
    return 0;
}
