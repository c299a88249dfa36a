#pragma once
// The VIP booster's lift: flies in, picks up the tapped vehicle, carries it to
// the VIP slot, sets it down and flies off. One object, made from the
// "Helicopter" resource on first use and reused.

#include <any>
#include <initializer_list>
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/Delegate.h"
#include "gameplay/PointMover.h"
#include "game/ScopedListener.h"

class BusMovement;
class BusParking;

class Helicopter : public engine::Component {
public:
    using Action = engine::Delegate<void()>;

    static inline Helicopter* Instance = nullptr;
    static Helicopter* GetInstance();

    glm::vec3 pointSpawn{0.0f, 12.0f, 30.0f};
    glm::vec3 pointOut{30.0f, 12.0f, 30.0f};
    BusMovement* bus = nullptr;
    bool IsWorking = false;
    bool isMove = false;
    float moveSpeed = 30.0f;
    float rotationSpeed = 100.0f;
    PointMover pointRoute;
    Action _onFinish;
    glm::vec3 directionBus{0.0f};
    glm::vec3 directionParking{0.0f};
    glm::vec3 targetDirection{0.0f};

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    Helicopter* Show();
    void GapBus(BusMovement* bus, BusParking* busParking, Action onFinish);
    void StartMove(std::span<const glm::vec3> points, bool canRotate, Action onFinish);
    void StartMove(std::initializer_list<glm::vec3> points, bool canRotate, Action onFinish) {
        StartMove(std::span(points.begin(), points.size()), canRotate, onFinish);
    }

private:
    engine::Routine IEMove();
    void OnMovement();
    void UpdateRotate();
    void OnFinishPointTarget();
    void OnEndGame(const std::any& param);
    void Leg(int n);

    engine::RoutineHandle moveRoutine_;
    // The lift under way.
    BusParking* liftParking_ = nullptr;
    Action liftFinish_;
    glm::vec3 liftBusStart_{0.0f};
    glm::vec3 liftParkingPos_{0.0f};
    int leg_ = 0;
    // Listens for the end of the play while enabled.
    GameDevelopmentKit::Scripts::ScopedListener endGameListener_;
};
