#pragma once
// The on/off switch of the settings: a knob that slides between two anchored
// x positions and changes picture. The switch's button (on the same object)
// calls OnClickSwitch; SetUI shows a stored state without telling anyone.
//
// The slide runs on unscaled time, so it moves even while the game is paused,
// and the button takes no clicks until it ends: a second click mid-slide
// would flip the state while the knob still shows the old one.

#include <string>

#include "engine/CallbackList.h"
#include "engine/Component.h"
#include "engine/Tween.h"

namespace engine {
class Button;
class Image;
}  // namespace engine

class ToggleUI : public engine::Component {
public:
    static constexpr float kSwitchSeconds = 0.2f;

    engine::Image* imageSwitch = nullptr;
    std::string spriteOn, spriteOff;
    float minPositionXSwitch = -40.0f;  // knob's anchored x when off
    float maxPositionXSwitch = 40.0f;   // and when on
    engine::CallbackList<bool> OnSwitch;
    bool isOn = true;

    // Shows `on` at once; OnSwitch is not told.
    void SetUI(bool on);
    // Flips the state, slides the knob and tells OnSwitch the new state.
    void OnClickSwitch();

    engine::Button* button() const { return button_; }

    void Awake() override;

private:
    void ShowState(bool on, float duration);
    void OnButtonClick();

    engine::Button* button_ = nullptr;
    engine::Tween slide_;
};
