#pragma once
// Mono float samples as a 16-bit PCM WAV image, the one in-memory format
// every SDL_mixer build can load (and convert to the device's format).

#include <cstdint>
#include <span>
#include <vector>

std::vector<std::uint8_t> EncodeWav16(std::span<const float> samples, int sampleRate);
