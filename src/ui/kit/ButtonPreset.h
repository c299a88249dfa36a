#pragma once
// How a pressable button sinks when held: to `scaleDown` of its size over
// `duration` seconds along `curve`. Layouts may override any field per button
// or name a shared preset in the layout style.

#include "ui/kit/CurvePreset.h"

struct ButtonPreset {
    float scaleDown = 0.8f;
    float duration = 0.2f;
    GameDevelopmentKit::Scripts::CurvePreset curve{engine::Ease::OutQuad};
};
