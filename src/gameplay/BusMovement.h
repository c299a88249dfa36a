#pragma once
// The component of every vehicle (4, 6 or 10 seats). A tapped vehicle sweeps
// its collision box along its heading: blocked, it bumps into the obstacle and
// rolls back; free, it reserves the first free slot and drives the lot's
// border into it. It counts promised and seated passengers and, when full,
// drives out of the scene.
//
// The colour id, the belt index and the four hooks that garages and belts
// follow come from LevelVehicle.

#include <any>
#include <array>
#include <initializer_list>
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "engine/CallbackList.h"
#include "engine/Component.h"
#include "engine/Delegate.h"
#include "gameplay/PointMover.h"
#include "game/ScopedListener.h"
#include "level/LevelVehicle.h"
#include "level/LotGeometry.h"

class BusParking;
class Passenger;
struct Emoji;
namespace engine {
class Animation;
class BoxCollider;
class MeshRenderer;
struct Material;
}  // namespace engine

class BusMovement : public LevelVehicle {
public:
    using Action = engine::Delegate<void()>;

    // The route being driven; also what the trace reports of a move.
    PointMover pointRoute;
    float rotationSpeed = 2.0f;
    float MaxSpeed = 30.0f;
    float currentMoveSpeed = 30.0f;
    engine::Animation* animation = nullptr;
    engine::MeshRenderer* carBody = nullptr;
    engine::MeshRenderer* carRoof = nullptr;
    std::vector<engine::GameObject*> objectsTop;
    int countPassenger = 0;
    int maxSeat = 0;
    bool isEnteredParkingLot = false;
    int countPassengerInBus = 0;
    std::vector<engine::GameObject*> seats;
    std::vector<engine::Transform*> pointSeats;
    float offsetParking = 0.5f;
    bool isMove = false;
    bool canRotate = false;
    Action _onFinish;
    glm::vec3 boxHalfExtents{0.0f};
    engine::BoxCollider* boxCollider = nullptr;
    glm::vec3 originScale{1.0f};
    glm::vec3 posBouce{0.0f};

    // The lot border, under the names the exit rule uses.
    static constexpr float yTop = LotGeometry::kTop;
    static constexpr float yBottom = LotGeometry::kBottom;
    static constexpr float xRight = LotGeometry::kRight;
    static constexpr float xLeft = LotGeometry::kLeft;
    static constexpr float scaleEnterPaking = 1.5f;
    static constexpr float timeScale = 0.25f;
    // Longest way ahead the exit sweep looks.
    static constexpr float kSweepDistance = 15.0f;

    int TotalPassenger() const { return countPassenger; }
    int MaxSeat() const { return maxSeat; }
    bool IsEnteredParkingLot() const { return isEnteredParkingLot; }
    bool IsMove() const { return isMove; }
    bool IsFull() const { return countPassenger >= maxSeat; }
    bool IsReady() const { return countPassengerInBus >= maxSeat; }
    int TotalEmptySeat() const { return maxSeat - countPassenger; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void Refresh() override;
    void Move();
    // Nothing stands in the way straight ahead: a tap now would drive out.
    bool WayOutIsClear() const;
    void MoveToParkingLot(BusParking* busParking);
    void MoveOut(std::span<const glm::vec3> listPoint, Action finish);
    void MoveOut(std::initializer_list<glm::vec3> listPoint, Action finish) {
        MoveOut(std::span(listPoint.begin(), listPoint.size()), finish);
    }
    engine::Transform* GetSeat() const;
    void SetPassengerIntoBus(Passenger* passenger);
    void ChangeColor(const engine::Material* material) override;
    void ScalePop();
    void EnteredParkingLot(BusParking* busParking);
    void Impact();

    // The four edge tests of the exit rule (LotGeometry's), the crossing as a
    // ground point.
    static bool CheckTop(float a, float b, float c, float yTop, float minX, float maxX, glm::vec3& out);
    static bool CheckBottom(float a, float b, float c, float yBottom, float minX, float maxX, glm::vec3& out);
    static bool CheckRight(float a, float b, float c, float xRight, float minY, float maxY, glm::vec3& out);
    static bool CheckLeft(float a, float b, float c, float xLeft, float minY, float maxY, glm::vec3& out);

    // The first leg of the drive to a slot: the border route from the
    // vehicle's position along its heading (empty when no edge is crossed).
    // Stores the exit in posBouce. The points live in the vehicle until the
    // next call.
    std::span<const glm::vec3> ExitPath();

    // The points are copied; the vehicle's own list keeps its capacity, so a
    // move allocates nothing.
    void StartMove(std::span<const glm::vec3> points, bool rotate, Action onFinish);
    void StartMove(std::initializer_list<glm::vec3> points, bool rotate, Action onFinish) {
        StartMove(std::span(points.begin(), points.size()), rotate, onFinish);
    }

private:
    void ReturnLeavingEmoji();
    engine::Routine IEMove();
    void OnMovement();
    void OnFinishPointTarget();
    void OnEndGame(const std::any& param);

    // The leg sequence of a drive or a bump; kept here so the finish actions
    // need no captured state.
    void BumpArrived();
    void BumpBack();
    void FirstLegDone();
    void SecondLegDone();
    void DriveOutDone();

    engine::RoutineHandle moveRoutine_;
    BusParking* targetParking_ = nullptr;
    BusMovement* bumpedVehicle_ = nullptr;
    glm::vec3 bumpStart_{0.0f};
    glm::vec3 bumpHitPoint_{0.0f};
    Action driveOutFinish_;
    Emoji* leavingEmoji_ = nullptr;  // shown while it drives out full
    // Reused at every drive-out, so a leaving vehicle costs no allocation
    // once its pool has seen one full load.
    std::vector<Passenger*> riders_;
    std::array<glm::vec3, 3> exitRoute_{};
    // Listens for the end of the play while enabled.
    GameDevelopmentKit::Scripts::ScopedListener endGameListener_;
};
