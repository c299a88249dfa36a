#pragma once
// Draws its object as a simple solid shape. `mesh` names the shape the
// renderer knows ("box", "cylinder", "figure", "vehicle-body", ...); `size` is
// the shape's extent in the object's local units and `offset` its centre.

#include <string>

#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/Material.h"

namespace engine {

class MeshRenderer : public Component {
public:
    std::string mesh = "box";
    glm::vec3 size{1.0f};
    glm::vec3 offset{0.0f};
    const Material* material = nullptr;
    // Fallback colour when no material is set.
    glm::vec4 color{1.0f};

    glm::vec4 DrawColor() const { return material ? material->color : color; }
};

}  // namespace engine
