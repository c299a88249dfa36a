#pragma once
// A particle effect reduced to its life: Play starts a burst that lasts
// `duration` seconds of game time; the renderer draws the burst from `kind`
// and the time since it started.

#include <string>

#include "engine/Component.h"
#include "engine/Time.h"

namespace engine {

class ParticleSystem : public Component {
public:
    std::string kind = "sparkle";
    float duration = 1.0f;
    bool loop = false;

    void Play() {
        playing_ = true;
        startedAt_ = Time::time();
    }
    void Stop() { playing_ = false; }
    bool isPlaying() const { return playing_ && (loop || Time::time() - startedAt_ < duration); }
    float age() const { return static_cast<float>(Time::time() - startedAt_); }

private:
    bool playing_ = false;
    double startedAt_ = 0;
};

}  // namespace engine
