#pragma once
// Tap input: a tap on a vehicle moves it, a tap on a locked slot offers the
// rewarded advert that opens it. Taps over the UI, or while Activate is false
// (before the first play, during the sort and shuffle animations), do nothing.

#include "engine/Component.h"

class BusParking;
namespace QuorvaneFoundation::Ads::Impl {
class BaseShowRewardedController;
}

class Clicker : public engine::Component {
public:
    static inline bool Activate = false;
    // Longest ray from the camera.
    static constexpr float kRayLength = 100.0f;

    // The rewarded placement that unlocks a locked slot; the scene installs the game's.
    QuorvaneFoundation::Ads::Impl::BaseShowRewardedController* rewardParking = nullptr;
    BusParking* busParking = nullptr;

    void Update() override;
    // Close action of the slot's rewarded advert.
    void OnRewardUnlockParkingClose(bool success);
};
