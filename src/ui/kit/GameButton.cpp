/*
 * Animates one scale change at a time: each pointer event stops the running coroutine before
 * starting its own, and both ends of the animation derive from the size Awake records.
 */
#include "ui/kit/GameButton.h"

#include "data/AudioManager.h"
#include "engine/GameObject.h"
#include "engine/Time.h"

void GameButton::Awake() { originalScale = transform().localScale(); }

void GameButton::OnPointerDown(const engine::PointerEventData&) {
    StopAllCoroutines();
    if (AudioManager::Instance) AudioManager::Instance->PlaySound(SoundKey::ButtonClick);
    StartCoroutine(Animate(originalScale, pressedScale()));
}

void GameButton::OnPointerUp(const engine::PointerEventData&) {
    StopAllCoroutines();
    StartCoroutine(Animate(pressedScale(), originalScale));
}

engine::Routine GameButton::Animate(glm::vec3 from, glm::vec3 to) {
    const float duration = buttonPreset.duration;
    for (float elapsed = 0.0f; elapsed < duration; elapsed += engine::Time::deltaTime()) {
        float f = buttonPreset.curve.Evaluate(elapsed / duration);
        transform().SetLocalScale(from + (to - from) * f);
        co_await engine::NextFrame{};
    }
    // The loop ends before the curve is evaluated at 1, so this lands exactly on the target; with
    // a duration of 0 it is the whole animation.
    transform().SetLocalScale(to);
}
