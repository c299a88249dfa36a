#pragma once
// The mixer as the game sees it: a list of named groups that players route
// their output to. The back end gives each group its own volume; the names
// are the contract between the two.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class AudioMixer {
public:
    AudioMixer() = default;
    explicit AudioMixer(std::vector<std::string> groups) : groups_(std::move(groups)) {}

    const std::vector<std::string>& groups() const { return groups_; }

    // The first group named `name`; null when there is none.
    const std::string* FindGroup(std::string_view name) const {
        for (const auto& group : groups_)
            if (group == name) return &group;
        return nullptr;
    }

private:
    std::vector<std::string> groups_;
};

}  // namespace engine
