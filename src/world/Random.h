#pragma once

// Every random choice of the game goes through here. The game's draws are
// 0 to 32767 whatever range the platform's rand() has, so that index
// arithmetic such as trunc(64 r / 32768) stays inside the grid.
class Random {
public:
    static constexpr int kRange = 32768;

    // One rand() call, brought into 0 .. 32767.
    static int draw();
    // trunc(n * r / 32768) for one draw r: 0 .. n - 1, in floating point.
    static int pick(int n);
};
