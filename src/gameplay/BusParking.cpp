/*
 * Keeps one slot's open flag, its two looks and its vehicle in step. Unlocking flips the flag,
 * redraws the slot from it and then tells the game controller; on a slot already open it does
 * nothing.
 */
#include "gameplay/BusParking.h"

#include "engine/BoxCollider.h"
#include "engine/GameObject.h"
#include "game/EventDispatcher.h"
#include "gameplay/GameController.h"

using GameDevelopmentKit::Scripts::EventDispatcher;
using GameDevelopmentKit::Scripts::EventID;

void BusParking::SetBusMovement(BusMovement* vehicle) {
    bus = vehicle;
    if (vehicle) EventDispatcher::Instance()->PostEvent(EventID::BusEnteredParkingLot, {});
}

void BusParking::ApplyLook() {
    if (groupNormal) groupNormal->SetActive(isUnlock);
    if (groupAds) groupAds->SetActive(!isUnlock);
    if (auto* c = GetComponent<engine::BoxCollider>()) c->SetEnabled(!isUnlock);
}

void BusParking::Unlock() {
    if (isUnlock) return;
    // Set before ApplyLook, which reads the flag.
    isUnlock = true;
    ApplyLook();
    if (GameController::Instance) GameController::Instance->UnLockParking(this);
}
