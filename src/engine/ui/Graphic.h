#pragma once
// Base of everything the UI draws: a colour and whether the pointer can hit
// it. A graphic is drawn and hit only while it is enabled, its object is
// active and some canvas lies above it.

#include <glm/glm.hpp>

#include "engine/Component.h"

namespace engine {

class Canvas;
class RectTransform;

class Graphic : public Component {
public:
    glm::vec4 color() const { return color_; }
    void SetColor(const glm::vec4& rgba) { color_ = rgba; }
    float alpha() const { return color_.a; }
    void SetAlpha(float a) { color_.a = a; }

    // A graphic that is not a raycast target lets the pointer through to
    // whatever lies below it.
    bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool on) { raycastTarget_ = on; }

    // Every graphic has a rectangle: one is added to the object on first
    // need if the object was built without it.
    RectTransform& rectTransform();
    // The nearest canvas above (or on) this object; null outside any canvas.
    Canvas* canvas() const;

    void Awake() override { rectTransform(); }

private:
    glm::vec4 color_{1.0f};
    bool raycastTarget_ = true;
    RectTransform* rect_ = nullptr;
};

}  // namespace engine
