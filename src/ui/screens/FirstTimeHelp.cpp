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
#include "gameplay/BusMovement.h"
#include "engine/Scene.h"

using GameDevelopmentKit::Scripts::EventID;

namespace {

void TraceHand(const char* state) {
    if (engine::Trace::Enabled()) engine::Trace::Emit("help", {{"kind", "hand"}, {"state", state}});
}

}  // namespace

void FirstTimeHelp::Awake() {
    if (!gameObject().GetComponent<engine::Canvas>()) gameObject().AddComponent<engine::Canvas>();
    engine::GameObject* handObject = engine::GameObject::Create("Hand", &gameObject());
    hand_ = handObject->AddComponent<engine::Image>();
    hand_->SetSprite("hand");
    hand_->SetColor({1.0f, 1.0f, 1.0f, 1.0f});
    hand_->SetRaycastTarget(false);
    handRect_ = handObject->GetComponent<engine::RectTransform>();
    handRect_->SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
    handRect_->SetPivot({0.5f, 1.0f});  // the fingertip is at the top middle
    handRect_->SetSizeDelta({kHandSize, kHandSize});
    handObject->SetActive(false);
}

void FirstTimeHelp::OnEnable() {
    playGame_ = GameDevelopmentKit::Scripts::ScopedListener(EventID::PlayGame, {this, &FirstTimeHelp::OnPlayGame});
}

void FirstTimeHelp::OnDisable() { playGame_.Reset(); }

void FirstTimeHelp::OnPlayGame(const std::any&) {
    HideHand();
    // The level is placed by the controller's own PlayGame listener; the
    // vehicles are looked at in the frame's late update, once they stand.
    waitingForLevel_ = SystemData::Level() == kHandLevel && engine::Prefs::GetInt(kHandShownKey, 0) == 0;
}

BusMovement* FirstTimeHelp::VehicleThatCanLeave() {
    // Looked for only in the frames between a level's start and the hand
    // showing, so walking the scene's objects costs nothing in play.
    BusMovement* found = nullptr;
    gameObject().scene().ForEachObject([&found](engine::GameObject& object) {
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
    if (!target_) return;
    target_ = nullptr;
    hand_->gameObject().SetActive(false);
    engine::Prefs::SetInt(kHandShownKey, 1);
    TraceHand("hidden");
}

void FirstTimeHelp::LateUpdate() {
    if (waitingForLevel_) {
        if (BusMovement* vehicle = VehicleThatCanLeave()) {
            waitingForLevel_ = false;
            ShowHand(vehicle);
        }
        return;
    }
    if (!target_) return;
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
    const float bob = kBob * (0.5f + 0.5f * std::sin(t * kBobsPerSecond * 6.2831853f));
    handRect_->SetAnchoredPosition({canvas.x + 0.25f * kHandSize, canvas.y - bob});
}
