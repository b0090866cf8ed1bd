#pragma once

#include "BenchWorld.h"

// The engine's own loop through the front end and a game, every pass at a scripted
// moment, drawing into a memory bitmap; one line per pass with a digest of what the
// target then shows. Two runs that print the same lines showed the same pixels at
// every moment, whichever frames each drew; the last lines count the frames drawn.
// everyPass: every screen says its picture changed on every pass, so a frame is drawn
// on each, as the loop did before it learnt to skip unchanged frames.
int loopDigests(BenchWorld& world, bool everyPass);
