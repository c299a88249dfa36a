#pragma once
// A button that sinks while held and clicks when pressed: on pointer down it
// plays ButtonClick and shrinks to `scaleDown` of its size; on pointer up it
// grows back. Each animation starts from its own fixed start size (the
// original or the pressed size), not from wherever an interrupted one left
// the element, so a quick tap always ends exactly at the original size.

#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/ui/PointerEvents.h"
#include "ui/kit/ButtonPreset.h"

class GameButton : public engine::Component, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
public:
    ButtonPreset buttonPreset;
    // The element's size when the button was created.
    glm::vec3 originalScale{1.0f};

    void Awake() override;
    void OnPointerDown(const engine::PointerEventData& eventData) override;
    void OnPointerUp(const engine::PointerEventData& eventData) override;

    glm::vec3 pressedScale() const { return originalScale * buttonPreset.scaleDown; }

private:
    engine::Routine Animate(glm::vec3 from, glm::vec3 to);
};
