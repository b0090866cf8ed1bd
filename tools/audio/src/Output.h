// Writes rendered audio as the game's files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Rounds to 16-bit PCM, clamping anything beyond full scale.
std::vector<int16_t> toPcm16(const std::vector<double>& buffer);

// 16-bit mono PCM WAV through Allegro.
bool writeWav(const std::string& path, const std::vector<int16_t>& pcm, unsigned sampleRate);

// Mono Ogg Vorbis at a fixed quality and stream serial, so the same samples give the same bytes.
bool writeOgg(const std::string& path, const std::vector<int16_t>& pcm, unsigned sampleRate, float quality,
              const std::string& title);
