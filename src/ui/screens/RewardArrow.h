#pragma once
// The swinging arrow over the win popup's payout scale: while enabled it
// swings its anchored x between -amplitude and +amplitude, slow at the ends
// and fast through the middle, so the big payout in the centre is the hard
// one to stop on. Disabling it freezes it where it is.
//
// In a layout: {"type": "RewardArrow", "amplitude": 255, "period": 1.6}.

#include "engine/Component.h"

class RewardArrow : public engine::Component {
public:
    static constexpr const char* kLayoutType = "RewardArrow";

    float amplitude = 255.0f;  // layout units either side of the centre
    float period = 1.6f;       // seconds for a full swing there and back

    void OnEnable() override;
    void Update() override;

    // Makes the component known to layouts; idempotent.
    static void RegisterLayoutComponent();

private:
    float phase_ = 0.0f;  // seconds into the current swing
};
