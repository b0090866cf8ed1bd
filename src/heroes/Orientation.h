#pragma once

// Facing of a hero and of the attack it makes.
enum Orientation { UP = 0, LEFT = 1, RIGHT = 2, DOWN = 3 };
