/*
 * Bakes clips on one worker thread and passes them to the owner through a list under a mutex. Run
 * appends each result and then raises an atomic count, which TakeReady compares with its own tally
 * to skip the lock when nothing is new. Bake touches no shared state, so it also works without a
 * baker.
 */
#include "app/audio/ClipBaker.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "app/audio/ClipSynth.h"
#include "app/audio/WavEncoding.h"

// The thread starts in the body, once every member it uses is initialised. The stable sort keeps
// clips of equal length in the order given.
ClipBaker::ClipBaker(std::vector<engine::AudioClip> clips, Format format) : total_(clips.size()) {
    std::stable_sort(clips.begin(), clips.end(),
                     [](const engine::AudioClip& a, const engine::AudioClip& b) { return a.length < b.length; });
    worker_ = std::thread([this, clips = std::move(clips), format]() mutable { Run(std::move(clips), format); });
}

// Joining is required: destroying a std::thread that is still joinable terminates the program.
ClipBaker::~ClipBaker() {
    stop_.store(true, std::memory_order_relaxed);
    if (worker_.joinable()) worker_.join();
}

void ClipBaker::Run(std::vector<engine::AudioClip> clips, Format format) {
    for (const auto& clip : clips) {
        if (stop_.load(std::memory_order_relaxed)) return;
        Baked baked = Bake(clip, format);
        {
            std::lock_guard lock(mutex_);
            ready_.push_back(std::move(baked));
        }
        // Raised only after the push, so a count the owner sees always has its clip in the list.
        finished_.fetch_add(1, std::memory_order_release);
    }
}

std::vector<ClipBaker::Baked> ClipBaker::TakeReady() {
    if (finished_.load(std::memory_order_acquire) == taken_) return {};
    std::vector<Baked> out;
    {
        std::lock_guard lock(mutex_);
        out.swap(ready_);
    }
    // Counts what was really taken, which can briefly run one ahead of `finished_` if the swap
    // falls between push and increment.
    taken_ += out.size();
    return out;
}

void ClipBaker::WaitAll() {
    if (worker_.joinable()) worker_.join();
}

ClipBaker::Baked ClipBaker::Bake(const engine::AudioClip& clip, Format format) {
    Baked baked{clip.name, {}};
    std::vector<float> samples = ClipSynth::Render(clip, format.frequency);
    if (samples.empty()) return baked;
    if (format.layout == Layout::kWav16) {
        baked.bytes = EncodeWav16(samples, format.frequency);
        return baked;
    }
    const auto channels = static_cast<std::size_t>(std::max(1, format.channels));
    // One second at 44100 Hz in stereo takes 44100 * 2 * 2 = 176400 bytes.
    baked.bytes.resize(samples.size() * channels * sizeof(std::int16_t));
    std::uint8_t* out = baked.bytes.data();
    for (float s : samples) {
        // Clamped first: an overshoot clips instead of wrapping to the opposite extreme.
        const auto value = static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
        for (std::size_t c = 0; c < channels; ++c, out += sizeof value) std::memcpy(out, &value, sizeof value);
    }
    return baked;
}
