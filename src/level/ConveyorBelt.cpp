#include "level/ConveyorBelt.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "game/EventDispatcher.h"
#include "level/CarColors.h"
#include "level/Heading.h"
#include "level/LevelSpace.h"
#include "level/LevelVehicle.h"
#include "level/PoolManager.h"

using GameDevelopmentKit::Scripts::EventCallback;
using GameDevelopmentKit::Scripts::EventDispatcher;
using GameDevelopmentKit::Scripts::ScopedListener;
using GameDevelopmentKit::Scripts::EventID;

namespace {
// Belts map sizes their own way round: only 1 and 2 are larger than four seats.
PoolType BeltPoolType(int carSize) {
    return carSize == 2 ? PoolType::Bus10 : carSize == 1 ? PoolType::Bus6 : PoolType::Bus4;
}
}  // namespace

void ConveyorBelt::Awake() { originScale = transform().localScale(); }

void ConveyorBelt::OnEnable() {
    endGameListener_ = ScopedListener(EventID::EndGame, EventCallback(this, &ConveyorBelt::OnEndGame));
}

void ConveyorBelt::OnDisable() {
    endGameListener_.Reset();
}

void ConveyorBelt::Refresh() {
    countBusMove = 0;
    lastIndexCar = -1;
    lastIndexSpawn = -1;
    transform().SetLocalScale(originScale);
    carInfos.clear();
    emptied.clear();
    carsShow.clear();
    S = 0;
}

void ConveyorBelt::Setup(const std::vector<CarInfo>& cars) {
    carInfos = cars;
    emptied.assign(cars.size(), false);
    const float span = pointSpawn1 && pointSpawn2 ? pointSpawn2->position().x - pointSpawn1->position().x : 0.0f;
    maxCar = spaceBetweenCar > 0 ? static_cast<int>(std::trunc(span / spaceBetweenCar)) : 0;
    carsShow.reserve(cars.size());  // never more on show than the belt has
}

void ConveyorBelt::Update() {
    if (countBusMove > 0) return;
    const float dt = engine::Time::deltaTime();
    S += speed * dt;
    textureOffset.x -= speedBelt * dt;

    // At most one place per frame: a long frame is caught up over the next ones.
    const int p = spaceBetweenCar > 0 ? static_cast<int>(std::trunc(S / spaceBetweenCar)) : 0;
    if (p > lastIndexSpawn) {
        const int k = ++lastIndexSpawn;
        const int n = static_cast<int>(carInfos.size());
        const int m = std::max(n, maxCar);
        const int entry = m == 0 ? k : k % m;
        if (entry < n) {
            ++lastIndexCar;
            if (!IsEmptied(entry)) {
                // When the belt holds exactly as many places as it has
                // entries, the last pass of this entry is only now reaching
                // the exit. It leaves now: two copies of one entry on show
                // could both be tapped off the belt, and the second would
                // bring seats no passenger is left for.
                // (The new pass is taken from the pool first, so the old
                // one is not handed straight back as the new one.)
                if (LevelVehicle* car = GetCar(entry)) {
                    for (std::size_t i = carsShow.size(); i-- > 0;)
                        if (carsShow[i] != car && carsShow[i]->indexInConveyorBelt == entry) ReturnCar(carsShow[i]);
                    if (pointSpawn1) car->transform().SetPosition(pointSpawn1->position());
                }
            }
        }
    }

    const float exitX = pointSpawn2 ? pointSpawn2->position().x : 0.0f;
    for (std::size_t i = carsShow.size(); i-- > 0;) {
        LevelVehicle* car = carsShow[i];
        engine::Transform& t = car->transform();
        t.SetPosition(t.position() + glm::vec3(speed * dt, 0, 0));
        if (t.position().x > exitX) ReturnCar(car);
    }
}

LevelVehicle* ConveyorBelt::GetCar(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= carInfos.size() || IsEmptied(index) || !PoolManager::Instance)
        return nullptr;
    const CarInfo& info = carInfos[static_cast<std::size_t>(index)];
    engine::GameObject* object = PoolManager::Instance->GetObjectFromPool(BeltPoolType(info.carSize));
    if (!object) return nullptr;
    auto* car = object->GetComponent<LevelVehicle>();
    if (!car) {
        engine::Log::Errorf("Belt vehicle template {} has no vehicle component", object->name());
        return nullptr;
    }
    car->Refresh();
    object->SetActive(true);
    engine::Transform& t = object->transform();
    t.SetLocalScale(t.localScale() * LevelSpace::kScaleMap);
    t.SetRotation(Heading::ToQuaternion(info.carDirection));
    t.SetPosition(LevelSpace::ToWorld(info.carPosition.x, info.carPosition.y));
    car->id = info.carColor;
    if (const engine::Material* m = CarColors::ForId(info.carColor)) car->ChangeColor(m);
    carsShow.push_back(car);
    car->indexInConveyorBelt = index;
    car->OnStartMove.Add(engine::Delegate<void(LevelVehicle*)>(this, &ConveyorBelt::BusMove));
    car->OnMoveBackFinish.Add(engine::Delegate<void(LevelVehicle*)>(this, &ConveyorBelt::BusIn));
    car->OnMoveParkingFinish.Add(engine::Delegate<void(LevelVehicle*)>(this, &ConveyorBelt::BusOut));
    return car;
}

void ConveyorBelt::ReturnCar(LevelVehicle* car) {
    carsShow.erase(std::remove(carsShow.begin(), carsShow.end(), car), carsShow.end());
    car->gameObject().SetActive(false);
}

void ConveyorBelt::BusMove(LevelVehicle*) { ++countBusMove; }

void ConveyorBelt::BusIn(LevelVehicle*) { --countBusMove; }

void ConveyorBelt::BusOut(LevelVehicle* bus) {
    --countBusMove;
    if (bus && bus->indexInConveyorBelt >= 0 && static_cast<std::size_t>(bus->indexInConveyorBelt) < emptied.size())
        emptied[static_cast<std::size_t>(bus->indexInConveyorBelt)] = true;
    carsShow.erase(std::remove(carsShow.begin(), carsShow.end(), bus), carsShow.end());
}

void ConveyorBelt::OnEndGame(const std::any&) { gameObject().SetActive(false); }
