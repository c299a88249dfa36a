#include "gameplay/BusMovement.h"

#include <cmath>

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
#include "gameplay/PointPath.h"
#include "gameplay/Passenger.h"
#include "level/PoolManager.h"
#include "game/HelperScript.h"

using GameDevelopmentKit::Scripts::EventDispatcher;
using GameDevelopmentKit::Scripts::EventID;
using GameDevelopmentKit::Scripts::HelperScript;

void BusMovement::Awake() {
    boxCollider = GetComponent<engine::BoxCollider>();
    if (boxCollider) boxHalfExtents = boxCollider->size() * transform().lossyScale() * 0.5f;
    originScale = transform().localScale();
    maxSeat = static_cast<int>(seats.size());
    // The longest route is a border route of three points; riders are at
    // most the seats. Taken now, so moving never grows them.
    listPointTarget.reserve(exitRoute_.size());
    riders_.reserve(seats.size());
}

void BusMovement::OnEnable() {
    EventDispatcher::Instance()->RegisterListener(EventID::EndGame, {this, &BusMovement::OnEndGame});
}

void BusMovement::OnDisable() {
    if (EventDispatcher::HasInstance())
        EventDispatcher::Instance()->RemoveListener(EventID::EndGame, {this, &BusMovement::OnEndGame});
    isMove = false;
    engine::Tweens::Kill(transform());
}

void BusMovement::OnEndGame(const std::any&) { gameObject().SetActive(false); }

void BusMovement::Refresh() {
    LevelVehicle::Refresh();
    gameObject().SetParent(nullptr);
    isMove = false;
    canRotate = false;
    indexPoint = 0;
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

engine::Transform* BusMovement::GetSeat() const {
    if (countPassenger < maxSeat && countPassenger < static_cast<int>(pointSeats.size()))
        return pointSeats[static_cast<std::size_t>(countPassenger)];
    return nullptr;
}

void BusMovement::SetPassengerIntoBus(Passenger* passenger) {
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
    if (!PointPath::Begin(points, listPointTarget, indexPoint, targetPoint)) return;
    StopCoroutine(moveRoutine_);
    canRotate = rotate;
    isMove = true;
    _onFinish = onFinish;
    MoveTrace::Emit(gameObject(), "vehicle", listPointTarget);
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
    if (PointPath::StepToward(transform(), targetPoint, currentMoveSpeed * engine::Time::deltaTime())) {
        OnFinishPointTarget();
        return;
    }
    if (canRotate) {
        transform().SetRotation(HelperScript::RotateTowardsTargetOverTime(transform(), targetPoint, rotationSpeed));
    }
}

void BusMovement::OnFinishPointTarget() {
    if (!PointPath::Advance(listPointTarget, indexPoint, targetPoint)) return;
    isMove = false;
    Action finish = _onFinish;
    if (finish) finish();
}

// The tap ------------------------------------------------------------------------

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
        bumpedVehicle_ = hit.collider ? hit.collider->gameObject().GetComponent<BusMovement>() : nullptr;
        bumpStart_ = transform().position();
        bumpHitPoint_ = hit.point;
        currentMoveSpeed = hit.distance * 7.0f;
        if (animation) animation->Play("Front-Back Collide");
        if (AudioManager::Instance) AudioManager::Instance->PlaySound(SoundKey::CarHit);
        glm::vec3 ahead(origin.x + forward.x * hit.distance, 0.0f, origin.z + forward.z * hit.distance);
        StartMove({ahead}, false, {this, &BusMovement::BumpArrived});
        return;
    }
    BusParking* slot = GameController::Instance ? GameController::Instance->ParkingLotAdd(this) : nullptr;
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
    float x = (-c - b * edge) / a;
    if (!std::isfinite(x) || x < minX || x > maxX) return false;
    out = {x, 0.0f, edge};
    return true;
}

bool BusMovement::CheckBottom(float a, float b, float c, float edge, float minX, float maxX, glm::vec3& out) {
    return CheckTop(a, b, c, edge, minX, maxX, out);
}

bool BusMovement::CheckRight(float a, float b, float c, float edge, float minY, float maxY, glm::vec3& out) {
    float z = (-c - a * edge) / b;
    if (!std::isfinite(z) || z < minY || z > maxY) return false;
    out = {edge, 0.0f, z};
    return true;
}

bool BusMovement::CheckLeft(float a, float b, float c, float edge, float minY, float maxY, glm::vec3& out) {
    return CheckRight(a, b, c, edge, minY, maxY, out);
}

std::span<const glm::vec3> BusMovement::ExitPath() {
    glm::vec3 f = transform().forward();
    glm::vec3 p = transform().position();
    float fx = f.x, fz = f.z;
    float a = -fz, b = fx, c = fz * p.x - fx * p.z;
    glm::vec3 exit;
    enum { None, Top, Bottom, Right, Left } side = None;
    if (fz > 0 ? CheckTop(a, b, c, yTop, xLeft, xRight, exit) : CheckBottom(a, b, c, yBottom, xLeft, xRight, exit)) {
        side = fz > 0 ? Top : Bottom;
    } else if (fx > 0 ? CheckRight(a, b, c, xRight, yBottom, yTop, exit)
                      : CheckLeft(a, b, c, xLeft, yBottom, yTop, exit)) {
        side = fx > 0 ? Right : Left;
    }
    if (side == None) {
        engine::Log::Error("Not find target");
        return {};
    }
    posBouce.x = exit.x;
    posBouce.z = exit.z;
    std::array<glm::vec3, 3>& r = exitRoute_;
    r[0] = glm::vec3(exit.x, posBouce.y, exit.z);
    const float sideX = fx > 0 ? xRight : xLeft;
    switch (side) {
        case Top: return {r.data(), 1};
        case Right:
        case Left: r[1] = {sideX, 0, yTop}; return {r.data(), 2};
        case Bottom:
            r[1] = {sideX, 0, yBottom};
            r[2] = {sideX, 0, yTop};
            return {r.data(), 3};
        case None: break;
    }
    return {};
}

void BusMovement::MoveToParkingLot(BusParking* busParking) {
    if (boxCollider) boxCollider->SetEnabled(false);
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
    glm::vec3 unit = len < 1e-5f ? glm::vec3(0.0f) : d / len;
    ScalePop();
    StartMove({entry, stop + unit * offsetParking}, true, {this, &BusMovement::SecondLegDone});
}

void BusMovement::SecondLegDone() {
    BusParking* slot = targetParking_;
    if (!slot) return;
    EnteredParkingLot(slot);  // posts the arrival; boarding starts inside
    OnMoveParkingFinish.Invoke(this);
}

void BusMovement::ScalePop() {
    for (auto* o : objectsTop) o->SetActive(false);
    for (auto* s : seats) s->SetActive(true);
    glm::vec3 from = transform().localScale();
    engine::Tweens::Scale(transform(), from * scaleEnterPaking, timeScale).SetEase(engine::Ease::InOutQuad);
}

void BusMovement::MoveOut(std::span<const glm::vec3> listPoint, Action finish) {
    currentMoveSpeed = MaxSpeed;
    if (AudioManager::Instance) AudioManager::Instance->PlaySound(SoundKey::CarComplete);
    // Taken and never shown nor given back: the emoji set is fixed, so this
    // keeps the emoji count of a play as the design has it.
    if (BaseEmojiController::Instance) BaseEmojiController::Instance->GetEmojiHappy();
    driveOutFinish_ = finish;
    StartMove(listPoint, true, {this, &BusMovement::DriveOutDone});
}

void BusMovement::DriveOutDone() {
    riders_.clear();
    gameObject().GetComponentsInChildren<Passenger>(riders_, true);
    for (Passenger* p : riders_) {
        p->gameObject().SetParent(nullptr);
        p->gameObject().SetActive(false);
    }
    Action finish = driveOutFinish_;
    driveOutFinish_ = {};
    gameObject().SetActive(false);
    if (finish) finish();
}
