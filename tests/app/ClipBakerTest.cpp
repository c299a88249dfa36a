/*
 * Checks ClipBaker both ways it is used: Bake turns one clip into bytes directly, while a baker
 * object works through a list on a worker and hands results over through TakeReady. The WAV layout
 * serves as the reference for the raw one.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "app/audio/ClipBaker.h"
#include "app/audio/WavEncoding.h"

namespace clip_baker_test {
namespace {

constexpr int kRate = 22050;

// Drops the first skip bytes and copies the rest as 16-bit samples; an odd last byte is left out.
std::vector<std::int16_t> AsSamples(const std::vector<std::uint8_t>& bytes, std::size_t skip) {
    std::vector<std::int16_t> out((bytes.size() - skip) / 2);
    std::memcpy(out.data(), bytes.data() + skip, out.size() * 2);
    return out;
}

TEST(ClipBaker, DeviceLayoutHoldsTheWavSamplesOncePerChannel) {
    const engine::AudioClip bump{"bump", 0.3f};
    // 44 skips the WAV header, so only samples are compared.
    const std::vector<std::int16_t> mono = AsSamples(ClipBaker::Bake(bump, {kRate, ClipBaker::Layout::kWav16, 1}).bytes, 44);
    // Length rounds to the nearest sample: 0.3 s at 22050 Hz is 6615.
    ASSERT_EQ(mono.size(), static_cast<std::size_t>(0.3f * kRate + 0.5f));
    for (int channels : {1, 2}) {
        SCOPED_TRACE(channels);
        const std::vector<std::int16_t> pcm = AsSamples(ClipBaker::Bake(bump, {kRate, ClipBaker::Layout::kPcm16, channels}).bytes, 0);
        ASSERT_EQ(pcm.size(), mono.size() * channels);
        // With two channels, samples 0 and 1 both match mono sample 0, and 2 and 3 match sample 1.
        for (std::size_t i = 0; i < pcm.size(); ++i) ASSERT_EQ(pcm[i], mono[i / channels]) << "sample " << i;
    }
    EXPECT_TRUE(ClipBaker::Bake({"no-such-clip", 1.0f}, {kRate, ClipBaker::Layout::kPcm16, 2}).bytes.empty());
}

TEST(ClipBaker, HandsEveryClipOverOnceShortestFirst) {
    // The list is out of order on purpose: by length it is 0.06, 0.5, 0.7, 16 s. The unknown clip
    // still takes its turn.
    ClipBaker baker({{"tune", 16.0f}, {"no-such-clip", 0.5f}, {"horn", 0.7f}, {"click", 0.06f}},
                    {kRate, ClipBaker::Layout::kPcm16, 2});
    baker.WaitAll();
    EXPECT_TRUE(baker.done());
    std::vector<std::string> names;
    for (const auto& baked : baker.TakeReady()) names.push_back(baked.name);
    EXPECT_EQ(names, (std::vector<std::string>{"click", "no-such-clip", "horn", "tune"}));
    // Taking the results empties the queue.
    EXPECT_TRUE(baker.TakeReady().empty());
}

// Each pass destroys its baker right after construction, with 48 s of sound requested.
TEST(ClipBaker, StopsEarlyWhenDestroyedMidway) {
    // Must not hang or touch freed state: destroyed while the worker runs.
    for (int i = 0; i < 3; ++i) ClipBaker baker({{"tune", 16.0f}, {"tune", 16.0f}, {"tune", 16.0f}}, {kRate, ClipBaker::Layout::kPcm16, 2});
}

}  // namespace
}  // namespace clip_baker_test
