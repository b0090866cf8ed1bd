#pragma once

// How a particle system launches each new particle.
enum GeneratorType { BURST = 0, CONVERGE = 1, RISE_SPINNING = 2, RISE = 3, FALL = 4 };
