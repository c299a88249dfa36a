/*
 * Teaches a new player with a pointing hand and a queue of feature cards, both driven from
 * LateUpdate. The PlayGame event only resets state and raises flags; the next late update scans
 * the scene, fills pendingCards_ and opens the first card, while the hand waits until some vehicle
 * has a clear way out. Preferences are written on dismissal, not on appearance, so a card cut off
 * by a new play is offered again. Cards and hand run side by side, and one tap can take both away
 * in the same frame.
 */
#include "ui/screens/FirstTimeHelp.h"

#include <cmath>

#include "data/SystemData.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Prefs.h"
#include "engine/Time.h"
#include "engine/Trace.h"
#include "engine/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasMapping.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/EventDispatcher.h"
#include "engine/Scene.h"
#include "engine/ui/Text.h"
#include "gameplay/BusMovement.h"
#include "gameplay/BusParking.h"
#include "level/ConveyorBelt.h"
#include "level/Garage.h"

using GameDevelopmentKit::Scripts::EventID;

namespace {

void TraceHelp(const char* kind, const char* state) {
    if (engine::Trace::Enabled()) engine::Trace::Emit("help", {{"kind", kind}, {"state", state}});
}

void TraceHand(const char* state) { TraceHelp("hand", state); }

// Both anchors get the same point, so the object keeps the given size instead of stretching with
// its parent. A RectTransform already there is reused, which lets callers place an object before
// or after adding its graphic.
engine::RectTransform* Place(engine::GameObject& object, glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
    auto* rect = object.GetComponent<engine::RectTransform>();
    if (!rect) rect = object.AddComponent<engine::RectTransform>();
    rect->SetAnchors(anchor, anchor);
    rect->SetAnchoredPosition(position);
    rect->SetSizeDelta(size);
    return rect;
}

engine::Text* AddText(engine::GameObject& parent, const char* name, glm::vec2 position, glm::vec2 size, int fontSize,
                      const glm::vec4& color) {
    engine::GameObject* object = engine::GameObject::Create(name, &parent);
    Place(*object, {0.5f, 0.5f}, position, size);
    auto* text = object->AddComponent<engine::Text>();
    text->SetFontSize(fontSize);
    text->SetColor(color);
    text->SetAlignment(engine::TextAnchor::MiddleCenter);
    text->SetRaycastTarget(false);
    return text;
}

}  // namespace

// The order is a contract: FeaturesInPlay fills its flags by these same indices, and pendingCards_
// and card_ index this table too. A new card needs an entry here, a check there and the array
// sizes changed together. It is also the order in which waiting cards open.
const std::array<FirstTimeHelp::Card, 3> FirstTimeHelp::kCards{{
    {"garage", kGarageShownKey, "GARAGES",
     "The number on a garage counts the vehicles still inside. Each time its doorway is clear, the next one drives "
     "out into the lot."},
    {"belt", kBeltShownKey, "CONVEYOR BELTS",
     "A belt carries vehicles along the lot's edge. Tap one as it rides by to send it to a slot."},
    {"locked_slot", kLockedSlotShownKey, "LOCKED SLOTS",
     "A slot marked AD is locked. Tap it and watch a short video to open one more space."},
}};

void FirstTimeHelp::Awake() {
    if (!gameObject().GetComponent<engine::Canvas>()) gameObject().AddComponent<engine::Canvas>();
    engine::GameObject* handObject = engine::GameObject::Create("Hand", &gameObject());
    hand_ = handObject->AddComponent<engine::Image>();
    hand_->SetSprite("hand");
    hand_->SetColor({1.0f, 1.0f, 1.0f, 1.0f});
    hand_->SetRaycastTarget(false);
    handRect_ = handObject->GetComponent<engine::RectTransform>();
    // Anchored to the canvas's corner at the origin, so LateUpdate can use a mapped canvas point
    // as the anchored position without any offset.
    handRect_->SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
    handRect_->SetPivot({0.5f, 1.0f});  // the fingertip is at the top middle
    handRect_->SetSizeDelta({kHandSize, kHandSize});
    handObject->SetActive(false);
    BuildCard();
}

void FirstTimeHelp::BuildCard() {
    // Over the queue and the pavement, clear of the lot: the tap that takes
    // it away goes through to the game like any other, so it must not land
    // on a vehicle the player did not mean to send.
    cardRoot_ = engine::GameObject::Create("HelpCard", &gameObject());
    Place(*cardRoot_, {0.5f, 1.0f}, {0.0f, -450.0f}, {1020.0f, 420.0f});
    auto* plate = cardRoot_->AddComponent<engine::Image>();
    plate->SetColor({1.0f, 0.96f, 0.9f, 0.97f});
    plate->SetShape(engine::Image::Shape::RoundedRectangle);
    plate->SetCornerRadius(48.0f);
    plate->SetRaycastTarget(false);
    cardTitle_ = AddText(*cardRoot_, "Title", {0.0f, 140.0f}, {960.0f, 90.0f}, 64, {0.95f, 0.55f, 0.1f, 1.0f});
    cardBody_ = AddText(*cardRoot_, "Body", {0.0f, -10.0f}, {960.0f, 200.0f}, 46, {0.2f, 0.16f, 0.12f, 1.0f});
    AddText(*cardRoot_, "Hint", {0.0f, -160.0f}, {960.0f, 70.0f}, 38, {0.45f, 0.4f, 0.36f, 1.0f})
        ->SetText("Tap anywhere to continue");
    cardRoot_->SetActive(false);
}

// Walks the whole scene once and sets one flag per card: 0 for a garage, 1 for a belt, 2 for a
// slot that is still locked. Inactive objects are passed over, so a feature hidden in the scene
// does not open its card.
std::array<bool, 3> FirstTimeHelp::FeaturesInPlay() {
    std::array<bool, 3> found{};
    gameObject().scene().ForEachObject([&found](engine::GameObject& object) {
        if (!object.activeInHierarchy()) return;
        if (object.GetComponent<Garage>()) found[0] = true;
        if (object.GetComponent<ConveyorBelt>()) found[1] = true;
        if (const auto* slot = object.GetComponent<BusParking>(); slot && !slot->IsUnlock()) found[2] = true;
    });
    return found;
}

// Opens the first waiting card in table order and takes it off the waiting list. With flags
// {false, true, true} the belt card opens now and the locked slot card on the next call. When
// nothing waits, the screen is left as it is.
void FirstTimeHelp::ShowNextCard() {
    for (std::size_t i = 0; i < kCards.size(); ++i) {
        if (!pendingCards_[i]) continue;
        pendingCards_[i] = false;
        card_ = static_cast<int>(i);
        cardTitle_->SetText(kCards[i].title);
        cardBody_->SetText(kCards[i].body);
        cardRoot_->SetActive(true);
        // DismissCard can be called from outside as well as from LateUpdate. If that brings up the
        // next card earlier in the frame of a tap, this number keeps the same tap from taking the
        // new card away unread.
        cardShownFrame_ = engine::Time::frameCount();
        TraceHelp(kCards[i].kind, "shown");
        return;
    }
}

void FirstTimeHelp::DismissCard() {
    if (card_ < 0) return;
    const Card& card = kCards[static_cast<std::size_t>(card_)];
    // Cleared before ShowNextCard runs, since that call leaves card_ untouched when nothing is
    // waiting, and the closed card would otherwise still count as shown.
    card_ = -1;
    cardRoot_->SetActive(false);
    engine::Prefs::SetInt(card.prefKey, 1);
    TraceHelp(card.kind, "hidden");
    ShowNextCard();
}

void FirstTimeHelp::OnEnable() {
    playGame_ = GameDevelopmentKit::Scripts::ScopedListener(EventID::PlayGame, {this, &FirstTimeHelp::OnPlayGame});
}

void FirstTimeHelp::OnDisable() { playGame_.Reset(); }

void FirstTimeHelp::OnPlayGame(const std::any&) {
    // Unlike a card, a hand still up at a new play counts as seen: HideHand stores its preference.
    // If no hand is up the call does nothing, so a hand never shown is not marked.
    HideHand();
    // A card still up from the last play stays unseen: it comes back.
    if (card_ >= 0) {
        TraceHelp(kCards[static_cast<std::size_t>(card_)].kind, "hidden");
        card_ = -1;
        cardRoot_->SetActive(false);
    }
    pendingCards_ = {};
    lookForFeatures_ = false;
    // True as soon as one card has not been seen. Once all three preferences are set, the scene
    // scan is skipped for good.
    for (const Card& card : kCards) lookForFeatures_ = lookForFeatures_ || engine::Prefs::GetInt(card.prefKey, 0) == 0;
    // The level is placed by the controller's own PlayGame listener; the
    // vehicles are looked at in the frame's late update, once they stand.
    waitingForLevel_ = SystemData::Level() == kHandLevel && engine::Prefs::GetInt(kHandShownKey, 0) == 0;
}

BusMovement* FirstTimeHelp::VehicleThatCanLeave() {
    // Looked for only in the frames between a level's start and the hand
    // showing, so walking the scene's objects costs nothing in play.
    BusMovement* found = nullptr;
    gameObject().scene().ForEachObject([&found](engine::GameObject& object) {
        // The walk has no early exit, so after the first match the remaining objects are just
        // passed over.
        if (found || !object.activeInHierarchy()) return;
        if (auto* vehicle = object.GetComponent<BusMovement>(); vehicle && vehicle->WayOutIsClear()) found = vehicle;
    });
    return found;
}

void FirstTimeHelp::ShowHand(BusMovement* target) {
    target_ = target;
    shownAt_ = static_cast<float>(engine::Time::unscaledTime());
    hand_->gameObject().SetActive(true);
    TraceHand("shown");
}

void FirstTimeHelp::HideHand() {
    // The target doubles as the sign that the hand is up, so repeated calls neither write the
    // preference nor trace a second time.
    if (!target_) return;
    target_ = nullptr;
    hand_->gameObject().SetActive(false);
    engine::Prefs::SetInt(kHandShownKey, 1);
    TraceHand("hidden");
}

void FirstTimeHelp::LateUpdate() {
    if (lookForFeatures_) {
        // Once, in the first frame after the level is placed.
        lookForFeatures_ = false;
        const std::array<bool, 3> inPlay = FeaturesInPlay();
        for (std::size_t i = 0; i < kCards.size(); ++i)
            pendingCards_[i] = inPlay[i] && engine::Prefs::GetInt(kCards[i].prefKey, 0) == 0;
        ShowNextCard();
    } else if (card_ >= 0 && engine::Input::GetPointerDown() && engine::Time::frameCount() != cardShownFrame_) {
        DismissCard();
    }
    if (waitingForLevel_) {
        // Tried again each frame until a vehicle can drive out; if the lot starts blocked, the
        // hand appears later.
        if (BusMovement* vehicle = VehicleThatCanLeave()) {
            waitingForLevel_ = false;
            ShowHand(vehicle);
        }
        return;
    }
    if (!target_) return;
    // The hand goes on a press anywhere, and also when its vehicle starts moving or becomes
    // inactive, so it does not follow a vehicle on its way out.
    if (engine::Input::GetPointerDown() || target_->IsMove() || !target_->gameObject().activeInHierarchy()) {
        HideHand();
        return;
    }
    const engine::Camera* camera = engine::Camera::main();
    const engine::CanvasMapping mapping = engine::CanvasMapping::Current();
    if (!camera || mapping.scale <= 0.0f) return;
    const glm::vec3 screen = camera->WorldToScreenPoint(target_->transform().position());
    const glm::vec2 canvas = mapping.ToCanvas({screen.x, screen.y});
    const float t = static_cast<float>(engine::Time::unscaledTime()) - shownAt_;
    // The sine is shifted into 0 to 1, so the bob runs from 0 to 22 layout units and never goes
    // negative. It starts at 11 when t is 0, and at 1.6 bobs a second one cycle takes 0.625
    // seconds. Unscaled time keeps it going when game time is slowed or paused.
    const float bob = kBob * (0.5f + 0.5f * std::sin(t * kBobsPerSecond * 6.2831853f));
    // The pivot is the fingertip, so this places the tip itself: 42.5 units to the side of the
    // vehicle's centre and between 0 and 22 units below it.
    handRect_->SetAnchoredPosition({canvas.x + 0.25f * kHandSize, canvas.y - bob});
}
