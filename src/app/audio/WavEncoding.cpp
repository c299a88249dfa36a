/*
 * Appends a 44-byte header and then two bytes per sample, so the order of the calls is the layout
 * of the image. Bytes are shifted out one by one, lowest first, which gives the same result on any
 * host byte order. Empty input gives a header with no data.
 */
#include "app/audio/WavEncoding.h"

#include <algorithm>
#include <cmath>

namespace {

void PutLE(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>((value >> (8 * i)) & 0xFF));
}

// The array is four letters and a terminator, which is not written.
void PutTag(std::vector<std::uint8_t>& out, const char (&tag)[5]) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(tag[i]));
}

}  // namespace

std::vector<std::uint8_t> EncodeWav16(std::span<const float> samples, int sampleRate) {
    constexpr std::uint32_t kChannels = 1, kBytesPerSample = 2;
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * kBytesPerSample);
    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    // Counts what follows this field: the 44-byte header less the 8 bytes up to here, plus the
    // data.
    PutLE(out, 36 + dataBytes, 4);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    PutLE(out, 16, 4);  // PCM format chunk size
    PutLE(out, 1, 2);   // PCM
    PutLE(out, kChannels, 2);
    PutLE(out, static_cast<std::uint32_t>(sampleRate), 4);
    PutLE(out, static_cast<std::uint32_t>(sampleRate) * kChannels * kBytesPerSample, 4);
    PutLE(out, kChannels * kBytesPerSample, 2);
    PutLE(out, 16, 2);
    PutTag(out, "data");
    PutLE(out, dataBytes, 4);
    for (float s : samples) {
        // Clamp before converting: a stray overshoot must clip, not wrap
        // around to the opposite extreme.
        float clamped = std::clamp(s, -1.0f, 1.0f);
        // Scaling by 32767 keeps both ends in range: 1 gives 32767 and -1 gives -32767, stored as
        // the bytes 01 80.
        auto value = static_cast<std::int16_t>(std::lround(clamped * 32767.0f));
        PutLE(out, static_cast<std::uint16_t>(value), 2);
    }
    return out;
}
