/*
 * Moves the object's anchored x along a sine wave driven by elapsed time, leaving y alone.
 * Enabling restarts the wave at the centre, and the layout may override its width and period.
 */
#include "ui/screens/RewardArrow.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/ui/RectTransform.h"
#include "ui/kit/LayoutBuilder.h"

void RewardArrow::OnEnable() {
    // The win popup puts the arrow back in the centre when it opens; the
    // swing starts from there.
    phase_ = 0.0f;
}

void RewardArrow::Update() {
    auto* rect = GetComponent<engine::RectTransform>();
    // A period of zero from a layout would divide by zero below; the arrow stands still instead.
    if (!rect || period <= 0.0f) return;
    // The wrap keeps the phase below one period, so it loses no precision however long the popup
    // stays open.
    phase_ = std::fmod(phase_ + engine::Time::deltaTime(), period);
    constexpr float kTau = 6.28318530718f;
    glm::vec2 p = rect->anchoredPosition();
    // With the defaults, x is 255 at 0.4 seconds, 0 at 0.8 and -255 at 1.2.
    rect->SetAnchoredPosition({amplitude * std::sin(kTau * phase_ / period), p.y});
}

void RewardArrow::RegisterLayoutComponent() {
    using GameDevelopmentKit::Scripts::LayoutBuilder;
    if (LayoutBuilder::HasComponent(kLayoutType)) return;
    LayoutBuilder::RegisterComponent(kLayoutType, [](engine::GameObject& object, const LayoutBuilder::Json& node,
                                                     engine::GameObject&) {
        auto* arrow = object.AddComponent<RewardArrow>();
        arrow->amplitude = LayoutBuilder::Float(node, "amplitude", arrow->amplitude);
        arrow->period = LayoutBuilder::Float(node, "period", arrow->period);
    });
}
