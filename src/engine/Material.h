#pragma once
// A surface look: a name and a base colour. The game swaps materials to
// recolour vehicles and passengers; the renderer draws with the colour.

#include <string>

#include <glm/glm.hpp>

namespace engine {

struct Material {
    std::string name;
    glm::vec4 color{1.0f};
    // Which shape stands for this colour where colour must not be the only
    // cue (the game's palette index); -1 for none.
    int symbol = -1;
};

}  // namespace engine
