#include "play/MatchView.h"

#include "display/Viewport.h"
#include "heroes/Player.h"
#include "match/Match.h"
#include "particles/ParticleSystem.h"
#include "play/Bedrock.h"
#include "play/FramedMaze.h"
#include "play/HeroMarkers.h"
#include "play/HurtShake.h"
#include "world/Camera.h"
#include "world/Map.h"

namespace {

// Beyond its own box a monster draws at most its weakness icons, half a box above it;
// a whole cell of room covers that with some to spare.
constexpr double kDrawnMargin = Map::kCellSize;

// Monsters and items draw only around their own position, so those far from the view
// show nothing and are skipped. Heroes and attacks are always drawn: a sword swing
// draws at its hero, not at its own position.
bool mayShow(const Entity& entity, const BoundingBox& view) {
    if (entity.type != Entity::kMonster && entity.type != Entity::kItem) return true;
    const double reachX = entity.width / 2 + kDrawnMargin;
    const double reachY = entity.height / 2 + kDrawnMargin;
    return entity.position.x + reachX > view.getMinX() && entity.position.x - reachX < view.getMaxX() &&
           entity.position.y + reachY > view.getMinY() && entity.position.y - reachY < view.getMaxY();
}

}  // namespace

void MatchView::centre(const Match& match, Camera& camera) {
    const Vector2D& p1 = match.players[0]->position;
    const Vector2D& p2 = match.players[1]->position;
    camera.position = Vector2D((p1.x + p2.x) * 0.5, (p1.y + p2.y) * 0.5);
}

void MatchView::draw(const Match& match, const Camera& camera, bool filtered) {
    drawWorld(match, camera, filtered);
    hud.drawDarkness(camera.width, camera.height);
    // Over the darkness: a badge at the edge of the view must show where it is deepest.
    Camera drawn = camera;
    drawn.grid = Viewport::kArtPixel;
    HeroMarkers::draw(match.players[0]->position, match.players[1]->position, drawn.getBounds(), hud.byComputer);
    hud.draw(match.players, match.timeLeft, match.ended && match.ending() == Replay::kClock, camera.width,
             camera.height);
}

void MatchView::drawWorld(const Match& match, const Camera& seen, bool filtered) {
    // Everything lands on whole art pixels, so that no seam or sprite edge splits one at
    // a scale where they fall on whole screen pixels. Drawing only: the view still follows
    // the heroes' midpoint.
    Camera camera = seen;
    camera.grid = Viewport::kArtPixel;
    al_clear_to_color(al_map_rgb(0, 0, 0));
    // The world as drawn: shaken by a blow, at the match's step. The HUD stays still.
    Camera shown = camera;
    shown.position = camera.position.add(HurtShake::offset(*match.players[0], *match.players[1]));
    shown.step = match.steps;
    const BoundingBox view = shown.getBounds();
    Bedrock::draw(match.map.tint, view, filtered);
    // Filtered, a tile of the plain tileset would take in its neighbour in the sheet.
    if (!filtered || !FramedMaze::draw(match.map, shown)) match.map.render(shown);
    // Effects lie under everything that moves, so a burst never hides a hero.
    for (ParticleSystem* system : match.particleSystems) system->render(shown);
    for (Entity* entity : match.entities)
        if (mayShow(*entity, view)) entity->render(shown);
}
