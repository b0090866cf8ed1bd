// Measurements that stand in for listening: level, length, offset, ends and spectrum.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Sonogram.h"

struct SoundStats {
    std::string name;
    double seconds = 0.0;
    double peakDb = 0.0, rmsDb = 0.0, loudnessDb = 0.0;
    double dcOffset = 0.0;            // mean, in full-scale units
    int firstSample = 0, lastSample = 0;
    int clipped = 0;                  // samples at full scale
    double tailDb = 0.0;              // level of the last 30 ms: high means the sound is cut off, not ended
    double centroidHz = 0.0;
    double clickRatio = 0.0;          // the step that stands out most, against the steps around it
    int clicks = 0;                   // steps that stand out as clicks
    double lowShare = 0.0, highShare = 0.0;  // energy below 60 Hz and above 8 kHz
    sonogram::Sonogram picture;   // level-free, to compare sounds by
    std::string nearest;              // the most alike other sound, for telling them apart
    double nearestDistance = 0.0;
};

SoundStats analyse(const std::string& name, const std::vector<int16_t>& pcm, unsigned sampleRate);

// Fills in each sound's nearest neighbour by sonogram.
void compareAll(std::vector<SoundStats>& all);

std::string formatTable(const std::vector<SoundStats>& all);
