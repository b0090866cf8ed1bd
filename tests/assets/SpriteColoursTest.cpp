// How far apart the characters' colours are, and how far from the maze they stand on, as
// a player sees them at a glance: each sprite's mean colour in CIELAB (sRGB, D65), its
// outline left out, and the CIE76 distance (dE) between two such means.
#include <allegro5/allegro.h>
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

struct Lab {
    double l = 0, a = 0, b = 0;
};

double linear(double channel) {
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

Lab fromLinear(double lr, double lg, double lb) {
    const double x = (0.4124564 * lr + 0.3575761 * lg + 0.1804375 * lb) / 0.95047;
    const double y = 0.2126729 * lr + 0.7151522 * lg + 0.0721750 * lb;
    const double z = (0.0193339 * lr + 0.1191920 * lg + 0.9503041 * lb) / 1.08883;
    auto f = [](double t) { return t > 216.0 / 24389.0 ? std::cbrt(t) : (24389.0 / 27.0 * t + 16.0) / 116.0; };
    return Lab{116.0 * f(y) - 16.0, 500.0 * (f(x) - f(y)), 200.0 * (f(y) - f(z))};
}

Lab toLab(double r, double g, double b) { return fromLinear(linear(r), linear(g), linear(b)); }

double dE(const Lab& p, const Lab& q) { return std::sqrt(std::pow(p.l - q.l, 2) + std::pow(p.a - q.a, 2) + std::pow(p.b - q.b, 2)); }

// The sprites' outline colour.
constexpr int kOutline[3] = {20, 16, 28};

// The opaque colours of a picture's part, with how often each comes.
struct Colours {
    std::map<std::pair<int, int>, int> count;  // (r << 8 | g, b) -> pixels
};

Colours coloursOf(const char* path, int x0, int y0, int w, int h, bool withOutline) {
    Colours c;
    ALLEGRO_BITMAP* picture = al_load_bitmap(path);
    if (!picture) return c;
    al_lock_bitmap(picture, ALLEGRO_PIXEL_FORMAT_ANY, ALLEGRO_LOCK_READONLY);
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) {
            unsigned char r, g, b, a;
            al_unmap_rgba(al_get_pixel(picture, x, y), &r, &g, &b, &a);
            if (a != 255) continue;
            if (!withOutline && r == kOutline[0] && g == kOutline[1] && b == kOutline[2]) continue;
            ++c.count[{r << 8 | g, b}];
        }
    al_unlock_bitmap(picture);
    al_destroy_bitmap(picture);
    return c;
}

// The mean in CIELAB of the colours.
Lab meanLab(const Colours& c) {
    Lab sum;
    int pixels = 0;
    for (const auto& entry : c.count) {
        const int r = entry.first.first >> 8, g = entry.first.first & 0xFF, b = entry.first.second;
        const Lab lab = toLab(r, g, b);
        sum.l += lab.l * entry.second, sum.a += lab.a * entry.second, sum.b += lab.b * entry.second;
        pixels += entry.second;
    }
    if (pixels) sum.l /= pixels, sum.a /= pixels, sum.b /= pixels;
    return sum;
}

const char* const kHeroes[] = {"warrior", "mage", "rogue"};
const char* const kMonsters[] = {"spider", "bat", "minotaur", "construct", "witch", "zombie", "medusa", "goblin", "ghost"};

Lab spriteMean(const std::string& name) {
    return meanLab(coloursOf(("resources/graphics/" + name + ".png").c_str(), 0, 0, 48, 48, false));
}

// No two kinds of monster, and no monster and hero, read alike. Measured so, the witch
// stood 11.1 from the minotaur and the bat 16.6 from the Mage.
TEST(SpriteColours, EveryMonsterStandsApartFromEveryOtherKindAndEveryHero) {
    std::vector<std::pair<std::string, Lab>> kinds;
    for (const char* m : kMonsters) kinds.emplace_back(m, spriteMean(m));
    for (const char* h : kHeroes) kinds.emplace_back(h, spriteMean(h));
    double closest = 1e9;
    std::string pair;
    for (std::size_t i = 0; i < std::size(kMonsters); ++i)
        for (std::size_t j = i + 1; j < kinds.size(); ++j) {
            const double d = dE(kinds[i].second, kinds[j].second);
            EXPECT_GE(d, 20.0) << kinds[i].first << " and " << kinds[j].first;
            if (d < closest) closest = d, pair = kinds[i].first + "/" + kinds[j].first;
        }
    RecordProperty("ClosestPair", pair);
    RecordProperty("ClosestDeltaETimes10", static_cast<int>(std::lround(10 * closest)));
}

// The maze's tint: each channel drawn from 96 to 223.
constexpr int kTintLow = 96, kTintHigh = 223;

// A tile's mean in CIELAB at every tint, its colours' linear light looked up per channel.
class TintedTile {
public:
    explicit TintedTile(const Colours& c) {
        for (const auto& entry : c.count) {
            Shade s;
            const int rgb[3] = {entry.first.first >> 8, entry.first.first & 0xFF, entry.first.second};
            for (int ch = 0; ch < 3; ++ch)
                for (int t = kTintLow; t <= kTintHigh; ++t) s.lit[ch][t - kTintLow] = linear(rgb[ch] * t / 255.0);
            s.pixels = entry.second;
            shades.push_back(s);
            pixels += entry.second;
        }
    }
    Lab at(int r, int g, int b) const {
        Lab sum;
        for (const Shade& s : shades) {
            const Lab lab = fromLinear(s.lit[0][r - kTintLow], s.lit[1][g - kTintLow], s.lit[2][b - kTintLow]);
            sum.l += lab.l * s.pixels, sum.a += lab.a * s.pixels, sum.b += lab.b * s.pixels;
        }
        sum.l /= pixels, sum.a /= pixels, sum.b /= pixels;
        return sum;
    }

private:
    struct Shade {
        double lit[3][kTintHigh - kTintLow + 1];
        int pixels = 0;
    };
    std::vector<Shade> shades;
    int pixels = 0;
};

struct Tile {
    const char* name;
    int row;  // of tileset.png's 64-pixel cells
};
const Tile kTiles[] = {{"wall", 0}, {"floor", 1}};

class SpriteOnTheMaze : public testing::TestWithParam<Tile> {};

// A character never melts into the maze. On the floor, which it stands on, its colours
// stand 15 apart from the floor's in every tint; so they do from the wall in every grey
// tint, from the darkest to the lightest (where the construct once stood 5.4 away). A wall
// tinted in a hue may match a character's mean, as any colour of the same lightness can
// be a tint; there its dark outline stands 15 apart (the outline is what meets a wall).
TEST_P(SpriteOnTheMaze, ItsColoursOrItsOutlineStandApartAtEveryTint) {
    const Tile tile = GetParam();
    const Colours tileColours = coloursOf("resources/graphics/tileset.png", 0, 64 * tile.row, 64, 64, true);
    ASSERT_FALSE(tileColours.count.empty());
    const TintedTile tinted(tileColours);
    const Lab outline = toLab(kOutline[0], kOutline[1], kOutline[2]);
    std::vector<std::pair<std::string, Lab>> sprites;
    for (const char* h : kHeroes) sprites.emplace_back(h, spriteMean(h));
    for (const char* m : kMonsters) sprites.emplace_back(m, spriteMean(m));
    std::map<std::string, double> fillClosest, greyClosest;
    for (int r = kTintLow; r <= kTintHigh; ++r)
        for (int g = kTintLow; g <= kTintHigh; ++g)
            for (int b = kTintLow; b <= kTintHigh; ++b) {
                const Lab shade = tinted.at(r, g, b);
                const bool grey = r == g && g == b;
                const double edge = dE(outline, shade);
                for (const auto& s : sprites) {
                    const double fill = dE(s.second, shade);
                    double& closest = fillClosest.emplace(s.first, 1e9).first->second;
                    closest = std::min(closest, fill);
                    if (grey) {
                        double& g2 = greyClosest.emplace(s.first, 1e9).first->second;
                        g2 = std::min(g2, fill);
                    }
                    const bool floor = tile.row == 1;
                    if (floor || grey) {
                        if (fill < 15.0) ADD_FAILURE() << s.first << " on the " << tile.name << " tinted " << r << ","
                                                       << g << "," << b << ": " << fill;
                    } else if (std::max(fill, edge) < 15.0) {
                        ADD_FAILURE() << s.first << " and its outline on the " << tile.name << " tinted " << r << ","
                                      << g << "," << b;
                    }
                }
            }
    for (const auto& s : sprites) {
        RecordProperty(s.first + "DeltaETimes10", static_cast<int>(std::lround(10 * fillClosest[s.first])));
        RecordProperty(s.first + "GreyDeltaETimes10", static_cast<int>(std::lround(10 * greyClosest[s.first])));
    }
}

void PrintTo(const Tile& t, std::ostream* os) { *os << t.name; }

INSTANTIATE_TEST_SUITE_P(Tiles, SpriteOnTheMaze, testing::ValuesIn(kTiles),
                         [](const testing::TestParamInfo<Tile>& info) { return std::string(info.param.name); });

}  // namespace
