#include "world/Random.h"

#include <cstdlib>

int Random::draw() { return std::rand() % kRange; }

int Random::pick(int n) { return static_cast<int>(static_cast<double>(n) * draw() / kRange); }
