// The instructions teach who can hurt which monster: every monster pictured there
// must carry, above it, exactly the weakness icons the game gives its kind.
#include <allegro5/allegro.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "heroes/Player.h"
#include "monsters/Bat.h"
#include "monsters/Construct.h"
#include "monsters/Ghost.h"
#include "monsters/Goblin.h"
#include "monsters/Medusa.h"
#include "monsters/Minotaur.h"
#include "monsters/Spider.h"
#include "monsters/Witch.h"
#include "monsters/Zombie.h"

namespace {

constexpr int kMonsterCell = 48;
constexpr int kIconCell = 16;

// A picture's pixels, read once.
struct Pixels {
    explicit Pixels(const std::string& path) {
        ALLEGRO_BITMAP* b = al_load_bitmap(path.c_str());
        // A failed load leaves w at 0, which loaded() reports; px is then empty, so at() must not
        // be called.
        if (!b) return;
        w = al_get_bitmap_width(b);
        h = al_get_bitmap_height(b);
        px.resize(static_cast<size_t>(w) * h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                unsigned char r, g, bl, a;
                al_unmap_rgba(al_get_pixel(b, x, y), &r, &g, &bl, &a);
                // Alpha ends up in the lowest byte, where Sprite tests it: 255, 128, 0, 255 packs
                // to 0xff8000ff. Red is cast first because 255 << 24 does not fit a signed int.
                px[static_cast<size_t>(y) * w + x] = static_cast<unsigned>(r) << 24 | g << 16 | bl << 8 | a;
            }
        al_destroy_bitmap(b);
    }
    unsigned at(int x, int y) const { return px[static_cast<size_t>(y) * w + x]; }
    bool loaded() const { return w > 0; }
    int w = 0, h = 0;
    std::vector<unsigned> px;
};

// The opaque pixels of one cell of a sheet, relative to the cell's corner.
struct Sprite {
    struct Dot {
        int u, v;
        unsigned p;
    };
    Sprite(const Pixels& sheet, int cx, int cy, int size) : size(size) {
        for (int v = 0; v < size; ++v)
            for (int u = 0; u < size; ++u)
                if ((sheet.at(cx + u, cy + v) & 0xff) == 0xff) dots.push_back({u, v, sheet.at(cx + u, cy + v)});
    }
    int size;
    std::vector<Dot> dots;
};

struct Found {
    int x, y;
};

// Every place in [x0, x1) x [y0, y1) where the sprite shows, opaque pixel for pixel.
std::vector<Found> findAll(const Pixels& whole, const Sprite& s, int x0, int y0, int x1, int y1) {
    std::vector<Found> found;
    // Without dots the comparison below would succeed at every position.
    if (s.dots.empty()) return found;
    // The bounds limit the sprite's top left corner, not its whole area, and are clamped so that
    // at() stays inside the picture: on a page 720 high, a 48-pixel cell starts at row 672 at the
    // latest.
    for (int y = std::max(0, y0); y < std::min(y1, whole.h - s.size + 1); ++y)
        for (int x = std::max(0, x0); x < std::min(x1, whole.w - s.size + 1); ++x) {
            bool all = true;
            for (const Sprite::Dot& d : s.dots)
                if (whole.at(x + d.u, y + d.v) != d.p) {
                    all = false;
                    break;
                }
            if (all) found.push_back({x, y});
        }
    return found;
}

struct Kind {
    const char* sheet;
    std::unique_ptr<Monster> monster;
};

// For each kind, the first cell of its sheet is searched for on the whole page, and each place
// found anchors a search for icons above it. A kind with no picture on the page adds nothing to
// check.
TEST(InstructionsPanel, ShowsEveryMonsterWithTheHeroesTheGameLetsHurtIt) {
    std::vector<Kind> kinds;
    kinds.push_back({"spider", std::make_unique<Spider>()});
    kinds.push_back({"bat", std::make_unique<Bat>()});
    kinds.push_back({"minotaur", std::make_unique<Minotaur>()});
    kinds.push_back({"construct", std::make_unique<Construct>()});
    kinds.push_back({"witch", std::make_unique<Witch>()});
    kinds.push_back({"zombie", std::make_unique<Zombie>()});
    kinds.push_back({"medusa", std::make_unique<Medusa>()});
    kinds.push_back({"goblin", std::make_unique<Goblin>()});
    kinds.push_back({"ghost", std::make_unique<Ghost>()});

    const Pixels page("resources/graphics/instructions.png");
    const Pixels icons("resources/graphics/weakness.png");
    ASSERT_TRUE(page.loaded() && icons.loaded());

    std::set<int> taught;  // the weaknesses the page shows an example of
    for (const Kind& k : kinds) {
        const Pixels sheet(std::string("resources/graphics/") + k.sheet + ".png");
        ASSERT_TRUE(sheet.loaded()) << k.sheet;
        // The match is exact, so the page has to show this cell at its own size and in unchanged
        // colours to be found.
        for (const Found& m : findAll(page, Sprite(sheet, 0, 0, kMonsterCell), 0, 0, page.w, page.h)) {
            SCOPED_TRACE(std::string(k.sheet) + " at " + std::to_string(m.x) + "," + std::to_string(m.y));
            // The icons sit in a band just above the monster, as in the game.
            std::set<int> shown;
            for (int icon = 0; icon < 3; ++icon)
                if (!findAll(page, Sprite(icons, kIconCell * icon, 0, kIconCell), m.x - 40, m.y - 28, m.x + 72, m.y).empty())
                    shown.insert(icon);
            const int weakness = k.monster->weakness;
            // A monster that any hero can hurt must show all three icons; otherwise a single one
            // is expected, and an extra icon fails as much as a missing one.
            const std::set<int> expected = weakness == Monster::kAnyHero
                                               ? std::set<int>{Player::kWarrior, Player::kMage, Player::kRogue}
                                               : std::set<int>{weakness};
            EXPECT_EQ(shown, expected);
            taught.insert(weakness);
        }
    }
    // Comparing whole sets also fails when no monster was found at all, a case in which the loop
    // above checks nothing.
    EXPECT_EQ(taught, (std::set<int>{Monster::kAnyHero, Player::kWarrior, Player::kMage, Player::kRogue}))
        << "one example for each kind of weakness";
}

}  // namespace
