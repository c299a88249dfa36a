/*
 * Builds a level from its file with pooled objects. LoadElement gets the records into levelData,
 * then PlaceCar, PlaceGarage and PlaceBelt each take an object from PoolManager, refresh and
 * activate it, and set its scale, heading and position through Place. totalCar gathers the
 * vehicles of all three kinds, including those listed for a garage or belt: 10 lot cars, a garage
 * of 3 and a belt of 4 give 17.
 */
#include "level/LevelManager.h"

#include <filesystem>
#include <string>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "level/CarColors.h"
#include "level/ConveyorBelt.h"
#include "level/Garage.h"
#include "level/Heading.h"
#include "level/LevelFile.h"
#include "level/LevelFileCache.h"
#include "level/LevelSpace.h"
#include "level/LevelVehicle.h"
#include "level/PoolManager.h"

namespace {
// Belts always run across the layout; their record has no heading.
constexpr int kBeltHeading = 2;

// Any size other than 0 or 1, a negative one included, falls to Bus10, so a bad carSize still maps
// to a pool type.
PoolType LotPoolType(int carSize) {
    return carSize == 0 ? PoolType::Bus4 : carSize == 1 ? PoolType::Bus6 : PoolType::Bus10;
}

engine::GameObject* Take(PoolType type) {
    if (!PoolManager::Instance) {
        engine::Log::Error("LevelManager: no object pool in the scene");
        return nullptr;
    }
    return PoolManager::Instance->GetObjectFromPool(type);
}

void Place(engine::Transform& t, int heading, float x, float y) {
    // Multiplies the scale instead of setting it, so the object must arrive at its template scale:
    // placed twice without a reset, a scale of 1 would shrink to 0.8 * 0.8 = 0.64.
    t.SetLocalScale(t.localScale() * LevelManager::scaleMap);
    t.SetRotation(Heading::ToQuaternion(heading));
    t.SetPosition(LevelSpace::ToWorld(x, y));
}
}  // namespace

void LevelManager::Awake() { Instance = this; }

// Lets go of Instance only if it is still this object, so a manager torn down after its
// successor's Awake does not clear the new one.
void LevelManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void LevelManager::LoadElement(int level) {
    totalCar = 0;
    const std::string path = kLevelFilePath + std::to_string(level);
    std::string why;
    // Gives a copy this manager owns, so play can use up GuestColor without touching the cached
    // parse. On a fault levelData is empty, which is why both fault cases return before it is
    // dereferenced.
    switch (LevelFileCache::Load(path, levelData, &why)) {
        case LevelFileCache::Fault::kNone: break;
        case LevelFileCache::Fault::kNotFound:
            ++loadFailures_;
            engine::Log::Errorf("{} ({})", LevelFile::kFileNotFound, path);
            return;
        case LevelFileCache::Fault::kParseFailed: {
            ++loadFailures_;
            // The file itself, as an overlay may stand in for the built-in one.
            const std::optional<std::filesystem::path> file = engine::Resources::Resolve(path);
            engine::Log::Errorf("{} ({}: {})", LevelFile::kParseFailed, file ? file->string() : path, why);
            return;
        }
    }
    const LevelData& d = levelData->LevelData;
    for (const CarInfo& car : d.CarInfo) PlaceCar(car);
    for (const GarageInfo& garage : d.GarageInfo) PlaceGarage(garage);
    for (const ConveyorBeltInfo& belt : d.ConveyorBeltInfo) PlaceBelt(belt);
}

void LevelManager::PlaceCar(const CarInfo& info) {
    engine::GameObject* object = Take(LotPoolType(info.carSize));
    auto* vehicle = object ? object->GetComponent<LevelVehicle>() : nullptr;
    if (!vehicle) {
        engine::Log::Error("LevelManager: a vehicle template has no vehicle component");
        return;
    }
    vehicle->Refresh();
    object->SetActive(true);
    Place(object->transform(), info.carDirection, info.carPosition.x, info.carPosition.y);
    vehicle->id = info.carColor;
    // When ForId gives null the vehicle still gets its id and is counted, but keeps the material
    // it has.
    if (const engine::Material* material = CarColors::ForId(info.carColor)) vehicle->ChangeColor(material);
    ++totalCar;
}

void LevelManager::PlaceGarage(const GarageInfo& info) {
    totalCar += static_cast<int>(info.cars.size());
    engine::GameObject* object = Take(PoolType::Garage);
    auto* garage = object ? object->GetComponent<Garage>() : nullptr;
    if (!garage) {
        engine::Log::Error("LevelManager: the garage template has no Garage component");
        return;
    }
    garage->Refresh();
    object->SetActive(true);
    garage->SetCarInfos(info.cars);
    Place(object->transform(), info.direction, info.garagePosition.x, info.garagePosition.y);
    // On the level object, so tearing the level down ends the wait.
    StartCoroutine(garage->WaitCheckBlock());
}

void LevelManager::PlaceBelt(const ConveyorBeltInfo& info) {
    totalCar += static_cast<int>(info.cars.size());
    engine::GameObject* object = Take(PoolType::ConveyorBelt);
    auto* belt = object ? object->GetComponent<ConveyorBelt>() : nullptr;
    if (!belt) {
        engine::Log::Error("LevelManager: the belt template has no ConveyorBelt component");
        return;
    }
    belt->Refresh();
    object->SetActive(true);
    // Heading code 2 is -90 degrees, so a belt faces -x.
    Place(object->transform(), kBeltHeading, info.conveyorBeltPosition.x, info.conveyorBeltPosition.y);
    belt->Setup(info.cars);
}
