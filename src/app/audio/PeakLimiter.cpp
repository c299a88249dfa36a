#include "app/audio/PeakLimiter.h"

#include <algorithm>
#include <cmath>

PeakLimiter::PeakLimiter(int sampleRate, int channels, float ceiling, float lookahead, float release)
    : channels_(std::max(1, channels)),
      ceiling_(ceiling),
      window_(std::max(1, static_cast<int>(lookahead * static_cast<float>(sampleRate))) + 1),
      releaseCoefficient_(1.0f - std::exp(-1.0f / std::max(1.0f, release * static_cast<float>(sampleRate)))),
      delay_(static_cast<std::size_t>(window_ * channels_), 0.0f),
      need_(static_cast<std::size_t>(window_), 1.0f),
      held_(static_cast<std::size_t>(window_), 1.0f),
      heldSum_(window_) {}

void PeakLimiter::Process(float* interleaved, std::size_t frames) {
    for (std::size_t f = 0; f < frames; ++f) {
        float* frame = interleaved + f * static_cast<std::size_t>(channels_);
        float loudest = 0;
        for (int c = 0; c < channels_; ++c) loudest = std::max(loudest, std::fabs(frame[c]));
        need_[static_cast<std::size_t>(at_)] = loudest > ceiling_ ? ceiling_ / loudest : 1.0f;
        // The least gain any frame in the window needs; the window is a few
        // dozen frames, so a scan is cheaper than a monotonic queue.
        const float least = *std::min_element(need_.begin(), need_.end());
        released_ = least < released_ ? least : released_ + (least - released_) * releaseCoefficient_;
        heldSum_ += released_ - held_[static_cast<std::size_t>(at_)];
        held_[static_cast<std::size_t>(at_)] = released_;
        const float gain = std::min(1.0f, static_cast<float>(heldSum_ / window_));
        deepest_ = std::min(deepest_, gain);
        // Out goes the frame that came in window_ - 1 frames ago; in its
        // place the new one waits.
        float* delayed = delay_.data() + static_cast<std::size_t>(((at_ + 1) % window_) * channels_);
        float* slot = delay_.data() + static_cast<std::size_t>(at_ * channels_);
        for (int c = 0; c < channels_; ++c) slot[c] = frame[c];
        for (int c = 0; c < channels_; ++c) frame[c] = std::clamp(delayed[c] * gain, -ceiling_, ceiling_);
        at_ = (at_ + 1) % window_;
    }
}
