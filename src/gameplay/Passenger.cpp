/*
 * Walks a pooled figure along short routes and seats it in a vehicle. Move starts a routine that
 * steps the figure each frame and runs a callback at the last point; MoveToBus uses it with a
 * route over the slot's floor point to a seat, and ArrivedAtSeat as the callback. The slot and the
 * seated flag stay set until Refresh, which has to run before the figure is reused.
 */
#include "gameplay/Passenger.h"

#include <array>
#include <cmath>

#include "data/AudioManager.h"
#include "engine/Animator.h"
#include "engine/MeshRenderer.h"
#include "engine/Time.h"
#include "engine/Tweens.h"
#include "gameplay/BusMovement.h"
#include "gameplay/BusParking.h"
#include "game/EventDispatcher.h"
#include "gameplay/GameController.h"
#include "gameplay/MoveTrace.h"
#include "game/HelperScript.h"

using GameDevelopmentKit::Scripts::EventDispatcher;
using GameDevelopmentKit::Scripts::ScopedListener;
using GameDevelopmentKit::Scripts::EventID;
using GameDevelopmentKit::Scripts::HelperScript;

void Passenger::Awake() {
    originScale = transform().localScale();
    pointRoute.Reserve(2);  // every walk has one or two legs
    PlayIdle();                  // the animator learns its parameters now, not mid-play
}

void Passenger::OnEnable() {
    endGameListener_ = ScopedListener(EventID::EndGame, {this, &Passenger::OnEndGame});
}

void Passenger::OnDisable() {
    endGameListener_.Reset();
    isMove = false;
    // A seat tween still running would go on changing the scale of a figure already put away.
    engine::Tweens::Kill(transform());
}

void Passenger::OnEndGame(const std::any&) {
    // Back to the pool and out of any vehicle: a pooled vehicle must not
    // carry a hidden rider into the next play. Deactivated first, so the
    // move to the top level never wakes it.
    gameObject().SetActive(false);
    gameObject().SetParent(nullptr);
}

void Passenger::Refresh() {
    gameObject().SetParent(nullptr);
    isMove = false;
    _onFinish = {};
    queueIndex = 0;
    pointRoute.Clear();
    moveRoutine_ = {};
    // Undoes the shrink made on sitting down; without it the scale would drop again at each reuse,
    // from 1 to 0.8 to 0.64.
    transform().SetLocalScale(originScale);
    boardingParking_ = nullptr;
    boardingFinish_ = {};
    seated_ = false;
    PlayIdle();
}

void Passenger::ChangeColor(const engine::Material* material) {
    if (skinnedMeshRenderer) skinnedMeshRenderer->material = material;
}

void Passenger::PlayIdle() {
    if (!animator) return;
    animator->SetBool(walking, false);
    animator->SetBool(sitting, false);
}

void Passenger::PlayWalking() {
    if (!animator) return;
    animator->SetBool(walking, true);
    animator->SetBool(sitting, false);
}

void Passenger::PlaySitting() {
    if (!animator) return;
    animator->SetBool(sitting, true);
    animator->SetBool(walking, false);
}

void Passenger::Move(std::span<const glm::vec3> listPoint, int index, Action onFinish) {
    // An empty route returns before anything changes, so a walk under way keeps its callback and
    // the new one is not called.
    if (!pointRoute.Begin(listPoint)) return;
    queueIndex = index;
    _onFinish = onFinish;
    isMove = true;
    PlayWalking();
    StopCoroutine(moveRoutine_);
    MoveTrace::Emit(gameObject(), "passenger", pointRoute.points());
    moveRoutine_ = StartCoroutine(IEMove());
}

engine::Routine Passenger::IEMove() {
    while (isMove) {
        OnMovement();
        if (!isMove) break;
        co_await engine::NextFrame{};
    }
}

void Passenger::OnMovement() {
    if (pointRoute.Step(transform(), moveSpeed * engine::Time::deltaTime())) {
        OnFinishPointTarget();
        // No turn after landing: the callback may have seated the figure and set its rotation,
        // which a turn would spoil.
        return;
    }
    transform().SetRotation(HelperScript::RotateTowardsTargetOverTime(transform(), pointRoute.target(), rotationSpeed));
}

void Passenger::OnFinishPointTarget() {
    if (!pointRoute.Advance()) return;
    isMove = false;
    PlayIdle();
    // Copied because the callback may call Move, which overwrites _onFinish.
    Action finish = _onFinish;
    if (finish) finish();
}

void Passenger::MoveToBus(BusParking* busParking, Action onFinish) {
    BusMovement* vehicle = busParking ? busParking->GetBusMovement() : nullptr;
    if (!vehicle) return;
    engine::Transform* seat = vehicle->GetSeat();
    // Counted when the walk starts, not on arrival, so passengers still walking are included.
    ++vehicle->countPassenger;
    boardingParking_ = busParking;
    boardingFinish_ = onFinish;
    glm::vec3 floor = busParking->floorPoint ? busParking->floorPoint->position() : vehicle->transform().position();
    glm::vec3 seatPos = seat ? seat->position() : vehicle->transform().position();
    const std::array<glm::vec3, 2> legs{floor, seatPos};
    Move(legs, queueIndex, {this, &Passenger::ArrivedAtSeat});
}

void Passenger::ArrivedAtSeat() {
    BusParking* slot = boardingParking_;
    // Looked up again because the slot may have lost its vehicle during the walk; the figure then
    // still sits and reports back.
    BusMovement* vehicle = slot ? slot->GetBusMovement() : nullptr;
    if (vehicle) {
        vehicle->SetPassengerIntoBus(this);
        // Checked after this passenger has been handed over: with maxSeat 4, a count of 4 reports
        // the slot and 3 does not.
        if (vehicle->countPassengerInBus >= vehicle->maxSeat && GameController::Instance)
            GameController::Instance->ParkingLotRemove(slot);
    }
    seated_ = true;
    if (AudioManager::Instance) AudioManager::Instance->PlaySound(SoundKey::PassengerSit);
    PlaySitting();
    transform().SetLocalRotation(glm::quat(1, 0, 0, 0));
    engine::Tweens::Scale(transform(), transform().localScale() * 0.8f, 0.2f);
    Action finish = boardingFinish_;
    // Emptied before the call so that a new boarding started by the callback keeps its own.
    boardingFinish_ = {};
    if (finish) finish();
}
