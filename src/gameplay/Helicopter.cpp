/*
 * Flies a vehicle to a slot as a chain of one-point moves. GapBus records both ends of the lift
 * and starts Leg(1); each leg calls StartMove with a callback that runs the next one, and IEMove
 * steps the helicopter once per frame until its point is reached. Show has to come first, since
 * enabling puts the helicopter at its spawn point. The last leg reports back and deactivates the
 * object, and OnDisable then frees it for another lift.
 */
#include "gameplay/Helicopter.h"

#include <cmath>

#include "engine/BoxCollider.h"
#include "engine/GameObject.h"
#include "engine/Prefabs.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "gameplay/BusMovement.h"
#include "gameplay/BusParking.h"
#include "game/EventDispatcher.h"
#include "gameplay/MoveTrace.h"
#include "game/HelperScript.h"

using GameDevelopmentKit::Scripts::EventDispatcher;
using GameDevelopmentKit::Scripts::ScopedListener;
using GameDevelopmentKit::Scripts::EventID;
using GameDevelopmentKit::Scripts::HelperScript;

namespace {
// Height above the vehicle (and the slot) at which the hook holds it.
constexpr float kHookHeight = 1.25f;
}

Helicopter* Helicopter::GetInstance() {
    if (!Instance) {
        engine::GameObject* made = engine::Prefabs::Instantiate("Helicopter");
        if (made && !Instance) Instance = made->GetComponent<Helicopter>();
    }
    return Instance;
}

void Helicopter::Awake() {
    Instance = this;
    pointRoute.Reserve(1);  // every leg is one point
}

void Helicopter::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void Helicopter::OnEnable() {
    transform().SetPosition(pointSpawn);
    endGameListener_ = ScopedListener(EventID::EndGame, {this, &Helicopter::OnEndGame});
}

// Also runs when the play ends mid-lift; if IsWorking stayed set, GapBus would refuse later lifts.
void Helicopter::OnDisable() {
    IsWorking = false;
    isMove = false;
    endGameListener_.Reset();
}

void Helicopter::OnEndGame(const std::any&) { gameObject().SetActive(false); }

Helicopter* Helicopter::Show() {
    gameObject().SetActive(true);
    return this;
}

void Helicopter::StartMove(std::span<const glm::vec3> points, bool, Action onFinish) {
    if (!pointRoute.Begin(points)) return;
    // A chained leg gets here from inside the routine being replaced; left running, that one would
    // move the helicopter a second time each frame.
    StopCoroutine(moveRoutine_);
    isMove = true;
    _onFinish = onFinish;
    MoveTrace::Emit(gameObject(), "helicopter", pointRoute.points());
    moveRoutine_ = StartCoroutine(IEMove());
}

engine::Routine Helicopter::IEMove() {
    while (isMove) {
        OnMovement();
        if (!isMove) break;
        UpdateRotate();
        co_await engine::NextFrame{};
    }
}

void Helicopter::OnMovement() {
    if (pointRoute.Step(transform(), moveSpeed * engine::Time::deltaTime())) OnFinishPointTarget();
}

// Turns toward targetDirection, not the route point, so the helicopter can line up with the
// vehicle or slot while moving straight down.
void Helicopter::UpdateRotate() {
    transform().SetRotation(
        HelperScript::RotateTowardsTargetOverTimeWithDirection(transform(), targetDirection, rotationSpeed));
}

void Helicopter::OnFinishPointTarget() {
    if (!pointRoute.Advance()) return;
    isMove = false;
    // The callback can start the next leg, which sets isMove and replaces _onFinish, so the flag
    // is cleared and the callback copied before the call.
    Action finish = _onFinish;
    if (finish) finish();
}

void Helicopter::GapBus(BusMovement* vehicle, BusParking* busParking, Action onFinish) {
    if (IsWorking || !vehicle || !busParking) return;
    vehicle->OnStartMove.Invoke(vehicle);
    bus = vehicle;
    IsWorking = true;
    liftParking_ = busParking;
    liftFinish_ = onFinish;
    directionBus = vehicle->transform().forward();
    directionParking = busParking->transform().forward();
    if (vehicle->boxCollider) vehicle->boxCollider->SetEnabled(false);
    // Fixed here because the vehicle itself moves once it is attached.
    liftBusStart_ = vehicle->transform().position();
    liftParkingPos_ = busParking->transform().position();
    Leg(1);
}

// The lift, one leg after another; each leg's end starts the next.
void Helicopter::Leg(int n) {
    leg_ = n;
    const glm::vec3 B = liftBusStart_;
    const glm::vec3 P = liftParkingPos_;
    // T and U lie above vehicle and slot at spawn height: a vehicle at (4, 0, -6) with spawn
    // height 12 gives T = (4, 12, -6), and leg 2 drops to (4, 1.25, -6).
    const glm::vec3 T(B.x, pointSpawn.y, B.z);
    const glm::vec3 U(P.x, pointSpawn.y, P.z);
    Action next = Action::FromLambda(this, [this] { Leg(leg_ + 1); });
    switch (n) {
        case 1:
            targetDirection = T - pointSpawn;
            StartMove({T}, true, next);
            break;
        case 2:
            targetDirection = directionBus;
            StartMove({{B.x, B.y + kHookHeight, B.z}}, true, next);
            break;
        case 3:
            if (bus) bus->gameObject().SetParent(&gameObject());
            StartMove({T}, true, next);
            break;
        case 4:
            if (bus) bus->OnMoveOut();
            targetDirection = U - transform().position();
            StartMove({U}, true, next);
            break;
        case 5:
            targetDirection = directionParking;
            StartMove({{P.x, P.y + kHookHeight, P.z}}, true, next);
            break;
        case 6:
            if (bus) {
                bus->OnMoveParkingFinish.Invoke(bus);
                bus->gameObject().SetParent(nullptr);
                bus->ScalePop();
                // Set before the slot gets the vehicle: a VIP slot posts an event from that call,
                // and its listeners then find the vehicle already detached and marked.
                bus->isEnteredParkingLot = true;
                if (liftParking_) liftParking_->SetBusMovement(bus);
            }
            StartMove({U}, true, next);
            break;
        case 7:
            targetDirection = pointOut - transform().position();
            StartMove({pointOut}, true, next);
            break;
        default: {
            Action finish = liftFinish_;
            liftFinish_ = {};
            bus = nullptr;
            // IsWorking is still set here, so a GapBus made from this callback is dropped;
            // deactivating below clears it.
            if (finish) finish();
            gameObject().SetActive(false);
            break;
        }
    }
}
