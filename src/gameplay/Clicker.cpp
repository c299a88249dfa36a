/*
 * Turns a pointer press into a ray through the scene and acts on what it hits: a vehicle goes to
 * the game controller, a locked slot brings up the advert. The slot is remembered in busParking,
 * because the advert's result arrives later through the close action.
 */
#include "gameplay/Clicker.h"

#include "engine/BoxCollider.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Physics.h"
#include "gameplay/BusMovement.h"
#include "gameplay/BusParking.h"
#include "gameplay/GameConstants.h"
#include "gameplay/GameController.h"
#include "kit/ads/impl/BaseShowRewardedController.h"
#include "game/HelperScript.h"

using GameDevelopmentKit::Scripts::HelperScript;

void Clicker::Update() {
    if (!Activate) return;
    // The press is tested first: the UI test walks every widget of every
    // canvas, and most frames have no press to test it for.
    if (!engine::Input::GetPointerDown()) return;
    if (HelperScript::IsOverUI()) return;
    engine::Camera* camera = HelperScript::Camera();
    if (!camera) return;
    engine::Ray ray = camera->ScreenPointToRay(engine::Input::pointerDownPosition());
    engine::RaycastHit hit;
    // A hit on an object with neither tag ends the tap without effect.
    int mask = GameLayer::Bus() | GameLayer::ElementGame() | GameLayer::Obstacle();
    if (!engine::Physics::Raycast(ray, kRayLength, mask, hit) || !hit.collider) return;
    engine::GameObject& object = hit.collider->gameObject();
    if (object.CompareTag(GameTag::Bus)) {
        if (auto* vehicle = object.GetComponent<BusMovement>(); vehicle && GameController::Instance)
            GameController::Instance->PlayerTouchBus(vehicle);
        return;
    }
    if (object.CompareTag(GameTag::Parking)) {
        // Overwritten at every slot tap, before the lock test, and null when no parent holds a
        // BusParking.
        busParking = object.GetComponentInParent<BusParking>();
        if (busParking && !busParking->IsUnlock() && rewardParking) rewardParking->Show();
    }
}

void Clicker::OnRewardUnlockParkingClose(bool success) {
    // An advert closed without its reward leaves the slot locked.
    if (!success || !busParking) return;
    busParking->Unlock();
    if (GameController::Instance) GameController::Instance->CountRewardSlotUsed();
}
