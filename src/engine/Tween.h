#pragma once
// A handle to one running tween, for setting it up after it is made and for
// stopping it. Handles are cheap values; once the tween has finished or been
// killed its handle goes stale, and every call on a stale handle does nothing,
// so a handle kept too long is harmless.
//
//   engine::Tweens::Scale(transform(), glm::vec3(1.5f), 0.25f)
//       .SetEase(engine::Ease::InOutQuad)
//       .SetDelay(0.5f)
//       .OnComplete([this] { OnGrown(); });
//
// Set a tween up in the frame it is made: it takes its first step in the
// next frame.

#include <cstdint>
#include <functional>

#include "engine/Ease.h"

namespace engine {

class Tween {
public:
    Tween() = default;

    Tween& SetEase(Ease ease);
    // Seconds before the tween starts moving. The start value is read when
    // the delay ends, so a tween queued behind another starts where the
    // first one left off.
    Tween& SetDelay(float seconds);
    // Runs on unscaled time: unaffected by Time::timeScale (a paused game).
    Tween& SetUnscaledTime(bool unscaled = true);
    // Runs once, after the end value has been set; not when killed without
    // completing. Captures of up to two pointers do not allocate.
    Tween& OnComplete(std::function<void()> callback);

    // Stops it now; `complete` first jumps to the end value and runs the
    // completion.
    void Kill(bool complete = false);

    // Waiting out its delay or moving.
    bool IsActive() const;
    explicit operator bool() const { return IsActive(); }

    friend bool operator==(const Tween&, const Tween&) = default;

private:
    friend class Tweens;
    Tween(std::uint32_t slot, std::uint32_t generation) : slot_(slot), generation_(generation) {}

    std::uint32_t slot_ = UINT32_MAX;
    std::uint32_t generation_ = 0;
};

}  // namespace engine
