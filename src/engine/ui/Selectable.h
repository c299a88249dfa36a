#pragma once
// Base of the UI controls the player operates: whether the control takes
// input now, and the graphic that shows it.

#include "engine/Component.h"

namespace engine {

class Graphic;

class Selectable : public Component {
public:
    bool interactable() const { return interactable_; }
    void SetInteractable(bool on) { interactable_ = on; }
    // Enabled, on an active object, and interactable.
    bool IsInteractable() const { return interactable_ && isActiveAndEnabled(); }

    Graphic* targetGraphic() const { return targetGraphic_; }
    void SetTargetGraphic(Graphic* graphic) { targetGraphic_ = graphic; }

private:
    bool interactable_ = true;
    Graphic* targetGraphic_ = nullptr;
};

}  // namespace engine
