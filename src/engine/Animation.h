#pragma once
// Plays named clips on its object. Clips are short procedural motions the
// renderer shows (a jolt, a shake); the game only needs to start them and
// know what was played.

#include <string>

#include "engine/Component.h"
#include "engine/Time.h"

namespace engine {

class Animation : public Component {
public:
    void Play(const std::string& clip) {
        current_ = clip;
        startedAt_ = Time::time();
        ++plays_;
    }
    const std::string& currentClip() const { return current_; }
    double startedAt() const { return startedAt_; }
    int playCount() const { return plays_; }
    // Clips last this long, seconds.
    float clipLength = 0.3f;
    bool isPlaying() const { return !current_.empty() && Time::time() - startedAt_ < clipLength; }

private:
    std::string current_;
    double startedAt_ = -1;
    int plays_ = 0;
};

}  // namespace engine
