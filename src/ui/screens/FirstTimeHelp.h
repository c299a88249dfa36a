#pragma once
// Help a new player sees once: on level 1 a hand points at a vehicle that can
// drive out, bobbing over it until the first tap anywhere. Shown once per
// player (remembered in the preferences under kHandShownKey) and written to
// the trace as {"type": "help", "kind": "hand", "state": "shown" | "hidden"}.
//
// The hand is an image on a canvas of its own above the lot and below every
// popup; it follows its vehicle's place on the screen.
//
// The first play with garages, conveyor belts or locked slots in the lot
// opens a card that names them (one card at a time, over the queue, clear
// of the lot); the next tap anywhere takes it away and still acts. Each card is shown once
// (kGarageShownKey, kBeltShownKey, kLockedSlotShownKey) and traced as
// {"type": "help", "kind": "garage" | "belt" | "locked_slot", "state": ...}.

#include <any>
#include <array>
#include <cstdint>

#include "engine/Component.h"
#include "game/ScopedListener.h"

namespace engine {
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace engine
class BusMovement;

class FirstTimeHelp : public engine::Component {
public:
    static constexpr const char* kHandShownKey = "Help_Hand";
    static constexpr const char* kGarageShownKey = "Help_Garage";
    static constexpr const char* kBeltShownKey = "Help_Belt";
    static constexpr const char* kLockedSlotShownKey = "Help_LockedSlot";
    static constexpr int kHandLevel = 1;
    // The hand's side and how far it bobs, layout units; bobs a second.
    static constexpr float kHandSize = 170.0f, kBob = 22.0f, kBobsPerSecond = 1.6f;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    bool handShown() const { return target_ != nullptr; }
    const engine::Image* hand() const { return hand_; }
    // The card on screen, by its trace name; empty when none is.
    const char* cardShown() const { return card_ >= 0 ? kCards[static_cast<std::size_t>(card_)].kind : ""; }
    // Takes the card away (what a tap on it does).
    void DismissCard();

private:
    struct Card {
        const char* kind;
        const char* prefKey;
        const char* title;
        const char* body;
    };
    static const std::array<Card, 3> kCards;

    void BuildCard();
    void ShowNextCard();
    // Which of the three the lot holds now, in the cards' order.
    std::array<bool, 3> FeaturesInPlay();

    void OnPlayGame(const std::any&);
    void ShowHand(BusMovement* target);
    void HideHand();
    BusMovement* VehicleThatCanLeave();

    engine::Image* hand_ = nullptr;
    engine::RectTransform* handRect_ = nullptr;
    BusMovement* target_ = nullptr;
    bool waitingForLevel_ = false;
    bool lookForFeatures_ = false;
    std::array<bool, 3> pendingCards_{};
    int card_ = -1;
    engine::GameObject* cardRoot_ = nullptr;
    engine::Text* cardTitle_ = nullptr;
    engine::Text* cardBody_ = nullptr;
    std::int64_t cardShownFrame_ = -1;
    GameDevelopmentKit::Scripts::ScopedListener playGame_;
    float shownAt_ = 0;
};
