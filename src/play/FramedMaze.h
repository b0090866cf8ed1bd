#pragma once

class Camera;
class Map;

// The maze's floor and walls for a frame whose pictures are filtered (below a scale
// of 1): drawn as Map::render draws them, but from the tileset with every tile framed
// apart (see TileSheet), so that no tile's edge takes in the next tile of the sheet.
class FramedMaze {
public:
    // The cells around the view, one extra on every side; false when the framed
    // tileset could not be made, and nothing was drawn.
    static bool draw(const Map& map, const Camera& camera);
};
