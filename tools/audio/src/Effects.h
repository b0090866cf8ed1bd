// The recipes of the game's sound effects.
#pragma once

#include <string>
#include <vector>

#include "Synth.h"

struct Effect {
    std::string name;   // file name without ".wav"
    double seconds;     // length of the file
    std::vector<synth::Layer> layers;
    double levelDb = 0.0;  // loudness against the other effects: below 0 for the quiet, frequent ones
};

const std::vector<Effect>& effects();

// Renders the effect at sampleRate, finished (DC-free, faded and levelled).
std::vector<double> renderEffect(const Effect& effect, double sampleRate);
