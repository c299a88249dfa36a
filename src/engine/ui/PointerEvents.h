#pragma once
// Pointer notifications for components. A component takes part by also
// deriving from one or more of these interfaces:
//
//   class PressScale : public engine::Component,
//                      public engine::IPointerDownHandler, public engine::IPointerUpHandler { ... };
//
// The event system hit-tests the UI and hands each notification to the hit
// object or, when that object has no handler of the kind, to the nearest
// ancestor that has one (a label on a button passes its press to the
// button). Only handlers that are enabled on active objects hear anything.

#include <glm/glm.hpp>

namespace engine {

class GameObject;

struct PointerEventData {
    glm::vec2 position{0.0f};       // screen pixels, origin lower-left
    glm::vec2 pressPosition{0.0f};  // where the pointer went down
    GameObject* hit = nullptr;      // the topmost raycast target under the pointer, if any
    GameObject* pointerPress = nullptr;  // the object that took the press
};

class IPointerDownHandler {
public:
    virtual void OnPointerDown(const PointerEventData& eventData) = 0;

protected:
    ~IPointerDownHandler() = default;
};

// Sent to the object that took the press, wherever the pointer is released.
class IPointerUpHandler {
public:
    virtual void OnPointerUp(const PointerEventData& eventData) = 0;

protected:
    ~IPointerUpHandler() = default;
};

// Sent when the pointer is released over the same object it went down on.
class IPointerClickHandler {
public:
    virtual void OnPointerClick(const PointerEventData& eventData) = 0;

protected:
    ~IPointerClickHandler() = default;
};

}  // namespace engine
