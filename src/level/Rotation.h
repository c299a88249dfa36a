#pragma once
// Spins its object at a constant rate about its own axes.

#include <glm/glm.hpp>

#include "engine/Component.h"

class Rotation : public engine::Component {
public:
    // Degrees per second about the object's own x, y and z axes.
    glm::vec3 eulers{0.0f, 0.0f, 45.0f};

    void Update() override;
};
