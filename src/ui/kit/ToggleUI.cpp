/*
 * Keeps a switch's state and its knob in step. Taps pass the input gate before they flip the
 * state, while SetUI and OnClickSwitch act without asking it; both end in ShowState, which either
 * places the knob or slides it.
 */
#include "ui/kit/ToggleUI.h"

#include "engine/GameObject.h"
#include "engine/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "ui/kit/UIInputGate.h"

void ToggleUI::Awake() {
    button_ = GetComponent<engine::Button>();
    if (button_) button_->onClick.Add(engine::Delegate<void()>(this, &ToggleUI::OnButtonClick));
}

void ToggleUI::SetUI(bool on) {
    isOn = on;
    ShowState(on, 0.0f);
}

void ToggleUI::OnClickSwitch() {
    isOn = !isOn;
    ShowState(isOn, kSwitchSeconds);
    // isOn already holds the new value here, so a listener may read either; the knob is still
    // sliding.
    OnSwitch.Invoke(isOn);
}

void ToggleUI::OnButtonClick() {
    if (!GameDevelopmentKit::Scripts::UIInputGate::AcceptsClicks()) return;
    OnClickSwitch();
}

void ToggleUI::ShowState(bool on, float duration) {
    if (!imageSwitch) return;
    // An older slide would go on moving the knob away from the position set below.
    slide_.Kill();
    imageSwitch->SetSprite(on ? spriteOn : spriteOff);
    const float x = on ? maxPositionXSwitch : minPositionXSwitch;
    engine::RectTransform& knob = imageSwitch->rectTransform();
    if (duration <= 0.0f) {
        glm::vec2 p = knob.anchoredPosition();
        knob.SetAnchoredPosition({x, p.y});
        // SetUI may cut a slide short while the button is disabled, so the instant path enables it
        // itself.
        if (button_) button_->SetInteractable(true);
        return;
    }
    if (button_) button_->SetInteractable(false);
    engine::Button* button = button_;
    slide_ = engine::Tweens::AnchorPosX(knob, x, duration)
                 .SetEase(engine::Ease::Linear)
                 .SetUnscaledTime()
                 .OnComplete([button] {
                     if (button) button->SetInteractable(true);
                 });
}
