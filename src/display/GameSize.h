#pragma once

// The picture the game draws, in game pixels, whatever the size of the window it is
// shown in. Everything that lays out a screen or a view measures against this.
constexpr int kGameWidth = 1280;
constexpr int kGameHeight = 720;
