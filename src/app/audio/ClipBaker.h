#pragma once
// Renders clips on a worker thread, so start-up does not wait for the
// synthesis (the 48 s tune alone takes about a fifth of a second). The shortest
// clips come first: the sounds of the first taps are ready long before the
// music. Each finished clip is handed over once, already in the device's
// sample layout, through TakeReady on the thread that owns the mixer.
//
//   ClipBaker baker(clips, {44100, ClipBaker::Layout::kPcm16, 2});
//   ... every frame: for (auto& clip : baker.TakeReady()) Adopt(clip);
//
// Destroying the baker stops it after the clip it is working on.

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/AudioClip.h"

class ClipBaker {
public:
    enum class Layout {
        kPcm16,  // interleaved native-endian 16-bit samples, `channels` per frame
        kWav16,  // a mono 16-bit WAV image, for a device in another format
    };
    struct Format {
        int frequency = 44100;
        Layout layout = Layout::kPcm16;
        int channels = 2;
    };
    struct Baked {
        std::string name;
        std::vector<std::uint8_t> bytes;  // empty: the clip has no recipe
    };

    ClipBaker(std::vector<engine::AudioClip> clips, Format format);
    ClipBaker(const ClipBaker&) = delete;
    ClipBaker& operator=(const ClipBaker&) = delete;
    ~ClipBaker();

    // The clips finished since the last call, in the order they finished.
    // Cheap when nothing is new: no lock is taken.
    std::vector<Baked> TakeReady();
    // Blocks until every clip is rendered (they stay for TakeReady).
    void WaitAll();
    bool done() const { return finished_.load(std::memory_order_acquire) == total_; }

    // One clip in the given layout, on the calling thread.
    static Baked Bake(const engine::AudioClip& clip, Format format);

private:
    void Run(std::vector<engine::AudioClip> clips, Format format);

    std::mutex mutex_;
    std::vector<Baked> ready_;
    std::atomic<std::size_t> finished_{0};
    std::size_t taken_ = 0;  // owner thread only
    std::size_t total_ = 0;
    std::atomic<bool> stop_{false};
    std::thread worker_;
};
