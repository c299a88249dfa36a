#pragma once
// A scene with the game's layers and a helper that places box colliders.

#include <string>

#include <gtest/gtest.h>

#include "engine/BoxCollider.h"
#include "engine/GameObject.h"
#include "engine/LayerMask.h"
#include "engine/Scene.h"
#include "engine/Transform.h"

namespace physics_test {

class PhysicsScene : public ::testing::Test {
protected:
    void SetUp() override {
        busLayer = engine::LayerMask::AddLayer("Bus");
        obstacleLayer = engine::LayerMask::AddLayer("Obstacle");
        elementLayer = engine::LayerMask::AddLayer("ElementGame");
        busMask = 1 << busLayer;
    }

    // A box of `size` whose object stands at `position`, turned `yawDegrees` about y.
    engine::BoxCollider* AddBox(const std::string& name, glm::vec3 position, glm::vec3 size,
                                float yawDegrees = 0.0f, int layer = -1, engine::GameObject* parent = nullptr) {
        engine::GameObject* object = engine::GameObject::Create(name, parent);
        object->SetLayer(layer < 0 ? busLayer : layer);
        object->transform().SetPosition(position);
        object->transform().SetRotation(engine::rot::Euler(0.0f, yawDegrees, 0.0f));
        auto* box = object->AddComponent<engine::BoxCollider>();
        box->SetSize(size);
        return box;
    }

    engine::Scene scene;
    int busLayer = -1, obstacleLayer = -1, elementLayer = -1;
    int busMask = 0;
};

// The vehicle-sized box the sweeps use: 1.6 wide, 1 high, 3.5 long.
inline const glm::vec3 kVehicleSize{1.6f, 1.0f, 3.5f};
inline const glm::vec3 kVehicleHalf = kVehicleSize * 0.5f;

}  // namespace physics_test
