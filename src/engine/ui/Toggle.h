#pragma once
// An on/off control: a click flips it and tells onValueChanged the new
// state. The check graphic, if set, is shown exactly while the toggle is on.

#include "engine/CallbackList.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Toggle : public Selectable, public IPointerClickHandler {
public:
    CallbackList<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    // Notifies only when the state actually changes.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    Graphic* graphic() const { return graphic_; }
    void SetGraphic(Graphic* check);

    void OnPointerClick(const PointerEventData&) override;

private:
    void ShowState();

    bool isOn_ = true;
    Graphic* graphic_ = nullptr;
};

}  // namespace engine
