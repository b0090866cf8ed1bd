/*
 * Holds the game in memory before any saving, then saves it to each path in turn; a failed save
 * doesn't stop the next.
 */
#include "replay/ReplayRecorder.h"

#include <cstdio>
#include <utility>

ReplayRecorder::ReplayRecorder(std::vector<std::string> paths) : paths(std::move(paths)) {}

void ReplayRecorder::keep(const Replay& game) {
    last = game;
    for (const std::string& path : paths) {
        std::string why;
        if (!game.save(path, why)) std::fprintf(stderr, "could not keep the replay: %s\n", why.c_str());
    }
}
