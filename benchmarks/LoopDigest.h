#pragma once

#include "BenchWorld.h"

// The engine's own loop through the front end and a game, every pass at a scripted
// moment, drawing into a memory bitmap; one line per pass with a digest of what the
// target then shows. Two builds that print the same lines showed the same pixels at
// every moment, whichever frames each drew; the last line counts the frames drawn.
int loopDigests(BenchWorld& world);
