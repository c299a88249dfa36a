#pragma once
// Help a new player sees once: on level 1 a hand points at a vehicle that can
// drive out, bobbing over it until the first tap anywhere. Shown once per
// player (remembered in the preferences under kHandShownKey) and written to
// the trace as {"type": "help", "kind": "hand", "state": "shown" | "hidden"}.
//
// The hand is an image on a canvas of its own above the lot and below every
// popup; it follows its vehicle's place on the screen.

#include <any>

#include "engine/Component.h"
#include "game/ScopedListener.h"

namespace engine {
class Image;
class RectTransform;
}  // namespace engine
class BusMovement;

class FirstTimeHelp : public engine::Component {
public:
    static constexpr const char* kHandShownKey = "Help_Hand";
    static constexpr int kHandLevel = 1;
    // The hand's side and how far it bobs, layout units; bobs a second.
    static constexpr float kHandSize = 170.0f, kBob = 22.0f, kBobsPerSecond = 1.6f;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    bool handShown() const { return target_ != nullptr; }
    const engine::Image* hand() const { return hand_; }

private:
    void OnPlayGame(const std::any&);
    void ShowHand(BusMovement* target);
    void HideHand();
    BusMovement* VehicleThatCanLeave();

    engine::Image* hand_ = nullptr;
    engine::RectTransform* handRect_ = nullptr;
    BusMovement* target_ = nullptr;
    bool waitingForLevel_ = false;
    GameDevelopmentKit::Scripts::ScopedListener playGame_;
    float shownAt_ = 0;
};
