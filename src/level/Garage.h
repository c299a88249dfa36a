#pragma once
// A building in the lot that lets its vehicles out one at a time. A vehicle
// comes out only when the exit area in front of the door holds no vehicle;
// it then waits there until the player drives it away, and the moment it (or
// whichever vehicle was blocking the exit) starts to leave, the garage looks
// again. The check runs only then, never every frame, into a one-element
// buffer made at Refresh, so it allocates nothing.

#include <any>
#include <array>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Component.h"
#include "game/ScopedListener.h"
#include "level/CarInfo.h"

namespace engine {
class BoxCollider;
class Text;
}  // namespace engine

class Garage : public engine::Component {
public:
    static constexpr float kReleaseSeconds = 0.5f;

    std::vector<CarInfo> cars;
    int countSpawnCar = 0;
    engine::BoxCollider* boxCollider = nullptr;  // the exit area
    glm::vec3 boxHalfCheckJam{0.0f};
    engine::Transform* pointSpawn1 = nullptr;    // inside, where a vehicle appears
    engine::Transform* pointSpawn2 = nullptr;    // in front, where it comes to rest
    engine::Text* text = nullptr;
    std::vector<engine::BoxCollider*> colliders;
    glm::vec3 originScale{1.0f};
    glm::vec3 originBusScale{1.0f};

    const std::vector<CarInfo>& CarInfos() const { return cars; }
    // Keeps a copy (the level data is re-read at every build) and shows the count.
    void SetCarInfos(const std::vector<CarInfo>& carInfos);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void Refresh();
    // Two frames after the build, so every lot vehicle stands where it belongs.
    engine::Routine WaitCheckBlock();
    void CheckBlock();
    void SpawnCar();
    void OnUnblock();
    void OnEndGame(const std::any& obj);

    int CarsInside() const { return static_cast<int>(cars.size()) - countSpawnCar; }

private:
    void ShowCount();
    // Listens for the end of the play while enabled.
    GameDevelopmentKit::Scripts::ScopedListener endGameListener_;
};
