#pragma once
// A pressable control: a click on it (or Press) runs onClick, in the order
// the callbacks were added, while it is interactable.

#include "engine/CallbackList.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
public:
    CallbackList<> onClick;

    // What a click does; scripted play presses buttons through it. Does
    // nothing unless the button is interactable.
    void Press();

    void OnPointerClick(const PointerEventData&) override { Press(); }
};

}  // namespace engine
