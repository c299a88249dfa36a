#pragma once

namespace engine {

class GameObject;
class Graphic;

// One UI element under a screen point.
struct RaycastResult {
    Graphic* graphic = nullptr;
    GameObject* gameObject = nullptr;
};

}  // namespace engine
