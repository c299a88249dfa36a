/*
 * Drives a vehicle from tap to departure as a chain of legs, each started by StartMove and ended
 * by a finish action that may start the next. Move either bumps and rolls back (BumpArrived,
 * BumpBack) or takes a slot and reaches it through FirstLegDone and SecondLegDone; MoveOut and
 * DriveOutDone take the vehicle away. One coroutine steps pointRoute while isMove holds. The legs
 * share currentMoveSpeed, so a leg runs at the last speed set. Refresh resets the state for
 * another play.
 */
#include "gameplay/BusMovement.h"

#include <cmath>
#include <utility>

#include "data/AudioManager.h"
#include "data/VibrateUtil.h"
#include "engine/Animation.h"
#include "engine/BoxCollider.h"
#include "engine/Log.h"
#include "engine/MeshRenderer.h"
#include "engine/ParticleSystem.h"
#include "engine/Physics.h"
#include "engine/Time.h"
#include "engine/Trace.h"
#include "engine/Tweens.h"
#include "gameplay/BaseEmojiController.h"
#include "gameplay/BusParking.h"
#include "game/EventDispatcher.h"
#include "gameplay/GameConstants.h"
#include "gameplay/GameController.h"
#include "gameplay/MoveTrace.h"
#include "gameplay/Passenger.h"
#include "level/PoolManager.h"
#include "game/HelperScript.h"

using GameDevelopmentKit::Scripts::EventDispatcher;
using GameDevelopmentKit::Scripts::ScopedListener;
using GameDevelopmentKit::Scripts::EventID;
using GameDevelopmentKit::Scripts::HelperScript;

void BusMovement::Awake() {
    boxCollider = GetComponent<engine::BoxCollider>();
    if (boxCollider) boxHalfExtents = boxCollider->size() * transform().lossyScale() * 0.5f;
    // Refresh returns to this scale, which undoes the enlargement ScalePop leaves behind.
    originScale = transform().localScale();
    maxSeat = static_cast<int>(seats.size());
    // The longest route is a border route of three points; riders are at
    // most the seats. Taken now, so moving never grows them.
    pointRoute.Reserve(exitRoute_.size());
    riders_.reserve(seats.size());
}

void BusMovement::OnEnable() {
    endGameListener_ = ScopedListener(EventID::EndGame, {this, &BusMovement::OnEndGame});
}

void BusMovement::OnDisable() {
    endGameListener_.Reset();
    // Clearing the flag also ends the loop in IEMove, and the finish action of the interrupted leg
    // is not called.
    isMove = false;
    engine::Tweens::Kill(transform());
    ReturnLeavingEmoji();
}

void BusMovement::OnEndGame(const std::any&) { gameObject().SetActive(false); }

void BusMovement::Refresh() {
    LevelVehicle::Refresh();
    gameObject().SetParent(nullptr);
    isMove = false;
    canRotate = false;
    pointRoute.Clear();
    _onFinish = {};
    isEnteredParkingLot = false;
    countPassenger = 0;
    countPassengerInBus = 0;
    transform().SetLocalScale(originScale);
    if (boxCollider) boxCollider->SetEnabled(true);
    for (auto* s : seats) s->SetActive(false);
    for (auto* o : objectsTop) o->SetActive(true);
    targetParking_ = nullptr;
    bumpedVehicle_ = nullptr;
    driveOutFinish_ = {};
    currentMoveSpeed = MaxSpeed;
}

void BusMovement::ChangeColor(const engine::Material* material) {
    if (carBody) carBody->material = material;
    if (carRoof) carRoof->material = material;
}

// Gives the place for the next passenger without reserving it; countPassenger has to be raised by
// the caller. With four seats and places, a count of 3 gives pointSeats[3] and a count of 4 gives
// null.
engine::Transform* BusMovement::GetSeat() const {
    if (countPassenger < maxSeat && countPassenger < static_cast<int>(pointSeats.size()))
        return pointSeats[static_cast<std::size_t>(countPassenger)];
    return nullptr;
}

void BusMovement::SetPassengerIntoBus(Passenger* passenger) {
    // This counts passengers aboard and drives IsReady, while countPassenger counts promised seats
    // and drives IsFull. Parenting the passenger to the vehicle is what lets DriveOutDone find it
    // later.
    ++countPassengerInBus;
    passenger->gameObject().SetParent(&gameObject());
}

void BusMovement::Impact() {
    if (animation) animation->Play("Sides Collide");
}

void BusMovement::EnteredParkingLot(BusParking* busParking) {
    isEnteredParkingLot = true;
    busParking->SetBusMovement(this);
}

// Movement ---------------------------------------------------------------------

void BusMovement::StartMove(std::span<const glm::vec3> points, bool rotate, Action onFinish) {
    // A route that can't begin leaves the flags and the stored finish action as they were, and
    // onFinish is not called.
    if (!pointRoute.Begin(points)) return;
    // The old routine must stop first, or two routines would step the same route in one frame.
    StopCoroutine(moveRoutine_);
    canRotate = rotate;
    isMove = true;
    _onFinish = onFinish;
    MoveTrace::Emit(gameObject(), "vehicle", pointRoute.points());
    moveRoutine_ = StartCoroutine(IEMove());
}

engine::Routine BusMovement::IEMove() {
    while (isMove) {
        OnMovement();
        if (!isMove) break;
        co_await engine::NextFrame{};
    }
}

void BusMovement::OnMovement() {
    // Once a point is reached, the finish action may already have started another leg, so this
    // frame does no turning.
    if (pointRoute.Step(transform(), currentMoveSpeed * engine::Time::deltaTime())) {
        OnFinishPointTarget();
        return;
    }
    if (canRotate) {
        transform().SetRotation(HelperScript::RotateTowardsTargetOverTime(transform(), pointRoute.target(), rotationSpeed));
    }
}

void BusMovement::OnFinishPointTarget() {
    // Advance returns false while points remain, so the finish action runs only after the last
    // one.
    if (!pointRoute.Advance()) return;
    isMove = false;
    // The action is copied, and isMove cleared before it, because the action may call StartMove,
    // which overwrites _onFinish and sets isMove again.
    Action finish = _onFinish;
    if (finish) finish();
}

// The tap ------------------------------------------------------------------------

bool BusMovement::WayOutIsClear() const {
    if (isMove || isEnteredParkingLot || !boxCollider || !boxCollider->enabled()) return false;
    const glm::vec3 halfExtents = boxCollider->size() * transform().lossyScale() * 0.5f;
    engine::RaycastHit hit;
    return !engine::Physics::BoxCast(transform().position() + boxCollider->center(), halfExtents, transform().forward(),
                                     hit, transform().rotation(), kSweepDistance,
                                     GameLayer::Bus() | GameLayer::Obstacle());
}

void BusMovement::Move() {
    if (isMove || !boxCollider) return;
    boxHalfExtents = boxCollider->size() * transform().lossyScale() * 0.5f;
    glm::vec3 origin = transform().position() + boxCollider->center();
    glm::vec3 forward = transform().forward();
    engine::RaycastHit hit;
    bool blocked = engine::Physics::BoxCast(origin, boxHalfExtents, forward, hit, transform().rotation(),
                                            kSweepDistance, GameLayer::Bus() | GameLayer::Obstacle());
    if (blocked) {
        OnStartMove.Invoke(this);
        // The hit is local to this call, so what BumpArrived needs is stored now. The pointer is
        // null when the obstacle is not a vehicle, and then nothing plays Impact.
        bumpedVehicle_ = hit.collider ? hit.collider->gameObject().GetComponent<BusMovement>() : nullptr;
        bumpStart_ = transform().position();
        bumpHitPoint_ = hit.point;
        // Speed grows with distance, so a bump lasts about a seventh of a second however far the
        // obstacle is: 3 units at 21 units per second. The roll back keeps the same speed.
        currentMoveSpeed = hit.distance * 7.0f;
        if (animation) animation->Play("Front-Back Collide");
        if (AudioManager::Instance) AudioManager::Instance->PlaySound(SoundKey::CarHit);
        glm::vec3 ahead(origin.x + forward.x * hit.distance, 0.0f, origin.z + forward.z * hit.distance);
        // Rotation is off for both bump legs; otherwise the vehicle would turn round towards its
        // starting point while rolling back.
        StartMove({ahead}, false, {this, &BusMovement::BumpArrived});
        return;
    }
    BusParking* slot = GameController::Instance ? GameController::Instance->ParkingLotAdd(this) : nullptr;
    // Without a slot the vehicle stays put and OnStartMove is not raised.
    if (!slot) return;
    OnStartMove.Invoke(this);
    MoveToParkingLot(slot);
}

void BusMovement::BumpArrived() {
    if (bumpedVehicle_) bumpedVehicle_->Impact();
    VibrateUtil::VibrateSoftImpact();
    if (PoolManager::Instance) {
        if (engine::GameObject* fx = PoolManager::Instance->GetObjectFromPool(PoolType::FxHit)) {
            fx->transform().SetPosition(bumpHitPoint_);
            fx->SetActive(true);
            if (auto* ps = fx->GetComponent<engine::ParticleSystem>()) ps->Play();
        }
    }
    StartMove({bumpStart_}, false, {this, &BusMovement::BumpBack});
}

void BusMovement::BumpBack() { OnMoveBackFinish.Invoke(this); }

// The exit rule --------------------------------------------------------------

bool BusMovement::CheckTop(float a, float b, float c, float edge, float minX, float maxX, glm::vec3& out) {
    float x = 0;
    if (!LotGeometry::CrossAtZ(a, b, c, edge, minX, maxX, x)) return false;
    out = {x, 0.0f, edge};
    return true;
}

bool BusMovement::CheckBottom(float a, float b, float c, float edge, float minX, float maxX, glm::vec3& out) {
    return CheckTop(a, b, c, edge, minX, maxX, out);
}

bool BusMovement::CheckRight(float a, float b, float c, float edge, float minY, float maxY, glm::vec3& out) {
    float z = 0;
    if (!LotGeometry::CrossAtX(a, b, c, edge, minY, maxY, z)) return false;
    out = {edge, 0.0f, z};
    return true;
}

bool BusMovement::CheckLeft(float a, float b, float c, float edge, float minY, float maxY, glm::vec3& out) {
    return CheckRight(a, b, c, edge, minY, maxY, out);
}

std::span<const glm::vec3> BusMovement::ExitPath() {
    const glm::vec3 f = transform().forward();
    const glm::vec3 p = transform().position();
    const std::optional<LotGeometry::ExitRoute> exit = LotGeometry::FindExit({p.x, p.z}, {f.x, f.z});
    if (!exit) {
        engine::Log::Error("Not find target");
        return {};
    }
    posBouce.x = exit->exitPoint().x;
    // The exit rule works on a flat plane, so its second coordinate is the world's z.
    posBouce.z = exit->exitPoint().y;
    // The exit point at the template's exit height, the border corners on the ground.
    std::array<glm::vec3, 3>& r = exitRoute_;
    const std::span<const glm::vec2> route = exit->route();
    // Only the first point takes its height from posBouce: a route of (3, 8) and (9, 8) becomes
    // (3, posBouce.y, 8) and (9, 0, 8).
    for (std::size_t i = 0; i < route.size(); ++i) r[i] = {route[i].x, i == 0 ? posBouce.y : 0.0f, route[i].y};
    return {r.data(), route.size()};
}

void BusMovement::MoveToParkingLot(BusParking* busParking) {
    // With the collider off, WayOutIsClear answers false until Refresh enables it again.
    if (boxCollider) boxCollider->SetEnabled(false);
    // Must be set before the drive starts, since both leg endings read the slot from here.
    targetParking_ = busParking;
    std::span<const glm::vec3> path = ExitPath();
    if (AudioManager::Instance) AudioManager::Instance->PlaySound(SoundKey::CarDriving);
    currentMoveSpeed = MaxSpeed;
    StartMove(path, true, {this, &BusMovement::FirstLegDone});
    OnMoveOut();
}

void BusMovement::FirstLegDone() {
    BusParking* slot = targetParking_;
    if (!slot || !slot->entryPoint || !slot->stopPoint) return;
    glm::vec3 entry = slot->entryPoint->position();
    glm::vec3 stop = slot->stopPoint->position();
    glm::vec3 d = stop - entry;
    float len = glm::length(d);
    // Slots whose two points coincide get a zero direction instead of a division by zero.
    glm::vec3 unit = len < 1e-5f ? glm::vec3(0.0f) : d / len;
    ScalePop();
    // The vehicle stops offsetParking past the stop point: from entry z 0 to stop z 4, an offset
    // of 0.5 ends the leg at z 4.5.
    StartMove({entry, stop + unit * offsetParking}, true, {this, &BusMovement::SecondLegDone});
}

void BusMovement::SecondLegDone() {
    BusParking* slot = targetParking_;
    if (!slot) return;
    // The vehicle steers toward the stop point at a limited rate and may
    // arrive a few degrees off: it stands square to its slot from here on,
    // before any passenger takes the seats' places.
    if (slot->entryPoint && slot->stopPoint) {
        const glm::vec3 d = slot->stopPoint->position() - slot->entryPoint->position();
        // Height is dropped to keep the vehicle level. The squared limit means a horizontal gap of
        // 0.001 or less gives no usable heading, and the rotation is then left alone.
        if (d.x * d.x + d.z * d.z > 1e-6f) transform().SetRotation(engine::rot::LookRotation({d.x, 0.0f, d.z}));
    }
    // The slot receives its vehicle before OnMoveParkingFinish, so listeners to that hook find it
    // already assigned.
    EnteredParkingLot(slot);  // posts the arrival; boarding starts inside
    OnMoveParkingFinish.Invoke(this);
}

void BusMovement::ScalePop() {
    for (auto* o : objectsTop) o->SetActive(false);
    for (auto* s : seats) s->SetActive(true);
    glm::vec3 from = transform().localScale();
    // The target is relative to the current scale, so a second call without Refresh would enlarge
    // the vehicle further: 1.5 times, then 2.25.
    engine::Tweens::Scale(transform(), from * scaleEnterPaking, timeScale).SetEase(engine::Ease::InOutQuad);
}

void BusMovement::MoveOut(std::span<const glm::vec3> listPoint, Action finish) {
    currentMoveSpeed = MaxSpeed;
    if (AudioManager::Instance) AudioManager::Instance->PlaySound(SoundKey::CarComplete);
    // A happy face over the full vehicle as it leaves. The emoji set is small
    // and shared by every play, so it goes back when the drive-out ends or
    // the play ends under it.
    ReturnLeavingEmoji();
    leavingEmoji_ = BaseEmojiController::Instance ? BaseEmojiController::Instance->GetEmojiHappy() : nullptr;
    if (leavingEmoji_ && leavingEmoji_->emojiParticle) {
        glm::vec3 p = transform().position();
        leavingEmoji_->emojiParticle->transform().SetPosition({p.x, 3.5f, p.z});
        leavingEmoji_->emojiParticle->SetActive(true);
        if (auto* ps = leavingEmoji_->emojiParticle->GetComponent<engine::ParticleSystem>()) ps->Play();
    }
    driveOutFinish_ = finish;
    StartMove(listPoint, true, {this, &BusMovement::DriveOutDone});
}

void BusMovement::ReturnLeavingEmoji() {
    // The field is emptied before the emoji goes back, so a later call, such as the one from
    // OnDisable after DriveOutDone, can't queue it twice.
    Emoji* e = std::exchange(leavingEmoji_, nullptr);
    if (e && BaseEmojiController::Instance) BaseEmojiController::Instance->ReturnEmoji(e);
}

void BusMovement::DriveOutDone() {
    ReturnLeavingEmoji();
    riders_.clear();
    gameObject().GetComponentsInChildren<Passenger>(riders_, true);
    for (Passenger* p : riders_) {
        // Riders are detached and hidden one by one, so they don't remain children of a vehicle
        // that may be used again.
        p->gameObject().SetParent(nullptr);
        p->gameObject().SetActive(false);
    }
    // The action is copied and cleared before it runs, and the vehicle is already inactive, so the
    // action may reuse the vehicle without its new state being overwritten here.
    Action finish = driveOutFinish_;
    driveOutFinish_ = {};
    gameObject().SetActive(false);
    if (finish) finish();
}
