#pragma once
// Easing curves: map the fraction of a tween's time that has passed (0 to 1)
// to the fraction of the way its value has travelled. Back and elastic curves
// leave 0..1 on purpose (they overshoot); every curve gives exactly 0 at 0 and
// exactly 1 at 1, so a tween that ends on its curve ends on its value.

namespace engine {

enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InSine,
    OutSine,
    InOutSine,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    OutBounce,
};

// The ease a tween gets when its maker does not choose one.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// `t` outside 0..1 is clamped first.
float EaseValue(Ease ease, float t);

}  // namespace engine
