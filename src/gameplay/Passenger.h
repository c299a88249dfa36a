#pragma once
// A passenger figure: walks the queue, boards the vehicle in a slot, sits and,
// taking the last seat, reports the vehicle full.

#include <any>
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/Delegate.h"
#include "gameplay/PointMover.h"
#include "game/ScopedListener.h"

class BusParking;
namespace engine {
class Animator;
class MeshRenderer;
struct Material;
}  // namespace engine

class Passenger : public engine::Component {
public:
    using Action = engine::Delegate<void()>;

    int id = 0;
    float moveSpeed = 10.0f;
    float rotationSpeed = 10.0f;
    PointMover pointRoute;
    int queueIndex = 0;
    engine::Animator* animator = nullptr;
    engine::MeshRenderer* skinnedMeshRenderer = nullptr;
    bool isMove = false;
    Action _onFinish;
    glm::vec3 originScale{1.0f};
    static constexpr const char* sitting = "Sit";
    static constexpr const char* walking = "Walk";

    int QueueIndex() const { return queueIndex; }
    void SetQueueIndex(int index) { queueIndex = index; }
    bool IsSeated() const { return seated_; }
    // Sent to a seat and not yet sitting on it.
    bool IsBoarding() const { return boardingParking_ && !seated_; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void Refresh();
    void ChangeColor(const engine::Material* material);
    // A span, so callers pass the one or two legs of a walk from the stack:
    // the queue shuffles along at every boarding, and a vector per walk
    // would be a heap allocation in those frames.
    void Move(std::span<const glm::vec3> listPoint, int queueIndex, Action onFinish);
    void MoveToBus(BusParking* busParking, Action onFinish);

    void PlayIdle();
    void PlayWalking();
    void PlaySitting();

private:
    engine::Routine IEMove();
    void OnMovement();
    void OnFinishPointTarget();
    void OnEndGame(const std::any& param);
    void ArrivedAtSeat();

    engine::RoutineHandle moveRoutine_;
    BusParking* boardingParking_ = nullptr;
    Action boardingFinish_;
    bool seated_ = false;
    // Listens for the end of the play while enabled.
    GameDevelopmentKit::Scripts::ScopedListener endGameListener_;
};
