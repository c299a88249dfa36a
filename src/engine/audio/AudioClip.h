#pragma once
// A sound as the game refers to it: a name the back end knows the samples by,
// and its length. The length is part of the handle, not looked up, so a back
// end without samples (the recording one used in tests and headless runs)
// can still say when a play is over.

#include <string>

namespace engine {

struct AudioClip {
    std::string name;
    float length = 0.0f;  // seconds at pitch 1

    bool empty() const { return name.empty(); }
    friend bool operator==(const AudioClip&, const AudioClip&) = default;
};

}  // namespace engine
