#pragma once
// An animation state machine reduced to what the game drives: named boolean
// parameters. The renderer picks a pose from them.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Component.h"

namespace engine {

class Animator : public Component {
public:
    void SetBool(std::string_view name, bool value) {
        for (auto& [k, v] : params_) {
            if (k == name) {
                v = value;
                return;
            }
        }
        params_.emplace_back(std::string(name), value);
    }
    bool GetBool(std::string_view name) const {
        for (auto& [k, v] : params_)
            if (k == name) return v;
        return false;
    }

private:
    std::vector<std::pair<std::string, bool>> params_;
};

}  // namespace engine
