#pragma once
// A small burst where the player touches the screen, taken from the pool and
// put back by the effect itself when it ends.

#include "engine/Component.h"

namespace engine {
class Camera;
}

class TouchEffect : public engine::Component {
public:
    // The main camera when not set.
    engine::Camera* mainCamera = nullptr;

    void Update() override;

    engine::GameObject* lastEffect() const { return last_; }

private:
    engine::GameObject* last_ = nullptr;
};
