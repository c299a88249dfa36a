#pragma once
// An easing curve for UI animations. The output is clamped to 0..1 because
// the fades and presses that use it interpolate colours and sizes, where an
// overshooting curve (back, elastic) would give alpha above 1 or a negative
// scale.

#include <algorithm>

#include "engine/Ease.h"

namespace GameDevelopmentKit::Scripts {

struct CurvePreset {
    engine::Ease curve = engine::Ease::Linear;

    float Evaluate(float t) const { return std::clamp(engine::EaseValue(curve, t), 0.0f, 1.0f); }
};

}  // namespace GameDevelopmentKit::Scripts
