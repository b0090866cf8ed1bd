#pragma once

#include "play/Hud.h"

class Camera;
class Match;

// Draws a match as the players see it: the maze around the view, what is in it, the
// effects, then the HUD. The one drawing of a game, for the game screen and the demo.
class MatchView {
public:
    Hud hud;

    // The HUD's pictures, at a game's start.
    void loadPictures() { hud.loadPictures(); }
    // Puts the camera on the midpoint of the two heroes.
    static void centre(const Match& match, Camera& camera);
    // `filtered`: the frame's pictures are filtered, as the viewport does below a scale of 1.
    void draw(const Match& match, const Camera& camera, bool filtered);
    // The same without the darkness, the heroes' badges and the HUD: the maze, what is
    // in it and the effects.
    void drawWorld(const Match& match, const Camera& camera, bool filtered);
};
