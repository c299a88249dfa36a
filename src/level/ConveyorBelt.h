#pragma once
// A moving strip that carries a looping procession of vehicles from its left
// end to its right end. Places reach the entry every spaceBetweenCar of
// travel; the list is shown in order, then maxCar - n empty places when the
// belt is longer than the list, then again from entry 0. While any of its
// vehicles moves under the player's command the whole belt stands still; a
// vehicle that reaches a slot leaves an empty place for good.

#include <any>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Component.h"
#include "game/ScopedListener.h"
#include "level/CarInfo.h"

namespace engine {
struct Material;
}
class LevelVehicle;

class ConveyorBelt : public engine::Component {
public:
    float speed = 1.0f;            // world units per second
    float speedBelt = 1.0f;        // texture units per second
    float spaceBetweenCar = 1.0f;  // world distance between places
    engine::Transform* pointSpawn1 = nullptr;  // entry, the smaller world x
    engine::Transform* pointSpawn2 = nullptr;  // exit
    engine::Material* material = nullptr;
    // The surface's scrolled texture offset (the engine's materials carry
    // only a colour, so the belt keeps the offset the renderer reads).
    glm::vec2 textureOffset{0.0f};
    // Entries emptied once their vehicle reached a slot.
    std::vector<CarInfo> carInfos;
    std::vector<bool> emptied;
    int maxCar = 0;
    std::vector<LevelVehicle*> carsShow;
    float S = 0;
    int lastIndexSpawn = -1;
    int lastIndexCar = -1;
    int countBusMove = 0;
    glm::vec3 originScale{1.0f};

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void Refresh();
    void Setup(const std::vector<CarInfo>& cars);
    LevelVehicle* GetCar(int index);
    void ReturnCar(LevelVehicle* car);
    void BusMove(LevelVehicle* bus);
    void BusIn(LevelVehicle* bus);
    void BusOut(LevelVehicle* bus);
    void OnEndGame(const std::any& obj);

    bool IsEmptied(int index) const {
        return index >= 0 && static_cast<std::size_t>(index) < emptied.size() && emptied[static_cast<std::size_t>(index)];
    }
private:
    // Listens for the end of the play while enabled.
    GameDevelopmentKit::Scripts::ScopedListener endGameListener_;
};
