#pragma once
// The UI's input dispatcher: each frame it reads engine::Input, finds the UI
// element under the pointer and sends it pointer-down, pointer-up and click
// notifications (see PointerEvents.h).
//
// - The hit is the topmost raycast target under the pointer: the highest
//   canvas layer first, then later siblings over earlier ones (UIDrawOrder).
//   Anything below it is blocked, whether or not it could take the event.
// - A click needs the release over the same element that took the press; an
//   up goes to the element that took the press wherever the release is.
// - Presses are handled before the frame's updates and releases after them
//   (in the late phase). A tap that starts and ends between two frames thus
//   still finds its button on screen while game code asks IsPointerOverUI in
//   the same frame, even if the click closes the button's popup at once.
// - While disabled, nothing receives pointer events; a press in progress is
//   cancelled (its element hears the up, and no click follows), so a pressed
//   look never sticks. Hit queries keep working while disabled.
//
// There is one event system; a second one logs a warning and stays inert.

#include <vector>

#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/ui/RaycastResult.h"

namespace engine {

class Graphic;

class EventSystem : public Component {
public:
    ~EventSystem() override;

    // The event system of the running scene, enabled or not; null if none.
    static EventSystem* current() { return s_current; }

    // Every raycast target under `screenPos`, topmost first. `out` is cleared.
    void RaycastAll(glm::vec2 screenPos, std::vector<RaycastResult>& out) const;
    // The topmost raycast target's object under `screenPos`, or null.
    GameObject* RaycastTopmost(glm::vec2 screenPos) const;
    bool IsPointerOverUI(glm::vec2 screenPos) const { return RaycastTopmost(screenPos) != nullptr; }

    // The object that took the press in progress, or null.
    GameObject* pointerPress() const { return pressed_ ? pressObject_ : nullptr; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void ProcessPress();
    void ProcessRelease();
    void CancelPress();
    bool StillInScene(const GameObject* object) const;

    static inline EventSystem* s_current = nullptr;

    int pressHook_ = 0, releaseHook_ = 0;
    bool inert_ = false;
    bool pressed_ = false;
    GameObject* pressObject_ = nullptr;  // gets the up
    GameObject* clickObject_ = nullptr;  // gets the click if the release is over it
    glm::vec2 pressPosition_{0.0f};
    static constexpr std::size_t kGraphicsReserved = 512;
    mutable std::vector<Graphic*> drawOrder_;
    mutable std::vector<RaycastResult> hits_;
};

}  // namespace engine
