#include "level/Garage.h"

#include <span>
#include <string>

#include "engine/BoxCollider.h"
#include "engine/GameObject.h"
#include "engine/LayerMask.h"
#include "engine/Physics.h"
#include "engine/Tweens.h"
#include "engine/ui/Text.h"
#include "game/EventDispatcher.h"
#include "level/CarColors.h"
#include "level/LevelSpace.h"
#include "level/LevelVehicle.h"
#include "level/PoolManager.h"

using GameDevelopmentKit::Scripts::EventCallback;
using GameDevelopmentKit::Scripts::EventDispatcher;
using GameDevelopmentKit::Scripts::ScopedListener;
using GameDevelopmentKit::Scripts::EventID;

namespace {
PoolType LotPoolType(int carSize) {
    return carSize == 0 ? PoolType::Bus4 : carSize == 1 ? PoolType::Bus6 : PoolType::Bus10;
}
}  // namespace

void Garage::Awake() {
    originScale = transform().localScale();
    colliders.assign(1, nullptr);
}

void Garage::OnEnable() {
    endGameListener_ = ScopedListener(EventID::EndGame, EventCallback(this, &Garage::OnEndGame));
}

void Garage::OnDisable() {
    endGameListener_.Reset();
}

void Garage::Refresh() {
    countSpawnCar = 0;
    cars.clear();
    colliders.assign(1, nullptr);
    transform().SetLocalScale(originScale);
}

void Garage::SetCarInfos(const std::vector<CarInfo>& carInfos) {
    cars = carInfos;
    ShowCount();
}

void Garage::ShowCount() {
    if (text) text->SetText(std::to_string(CarsInside()));
}

engine::Routine Garage::WaitCheckBlock() {
    co_await engine::NextFrame{};
    co_await engine::NextFrame{};
    CheckBlock();
}

void Garage::CheckBlock() {
    // The wait of the build runs on the level object and a hook can fire
    // late, so this may come after the play ended and the garage went
    // inactive: a vehicle let out then would never go back to its pool.
    if (!boxCollider || !isActiveAndEnabled()) return;
    // The volume's x scale serves all three axes, as the asset was made with
    // a uniform scale.
    const glm::vec3 scale = boxCollider->transform().lossyScale();
    boxHalfCheckJam = boxCollider->size() * scale.x * 0.5f;
    colliders.assign(1, nullptr);
    // Looked up each time: a mask cached before the game names its layers would stay empty.
    const int busMask = engine::LayerMask::GetMask({"Bus"});
    const int found = engine::Physics::OverlapBoxNonAlloc(boxCollider->bounds().center, boxHalfCheckJam,
                                                          std::span<engine::BoxCollider*>(colliders),
                                                          transform().rotation(), busMask);
    if (found == 0) {
        SpawnCar();
        return;
    }
    if (auto* vehicle = colliders[0]->gameObject().GetComponentInParent<LevelVehicle>())
        vehicle->OnStartMoveOut.Add(engine::Delegate<void()>(this, &Garage::OnUnblock));
}

void Garage::SpawnCar() {
    if (countSpawnCar >= static_cast<int>(cars.size()) || !PoolManager::Instance) return;
    const CarInfo& info = cars[static_cast<std::size_t>(countSpawnCar)];
    engine::GameObject* object = PoolManager::Instance->GetObjectFromPool(LotPoolType(info.carSize));
    if (!object) return;
    auto* vehicle = object->GetComponent<LevelVehicle>();
    if (vehicle) vehicle->Refresh();
    object->SetActive(true);
    engine::Transform& t = object->transform();
    t.SetRotation(transform().rotation());
    t.SetPosition(pointSpawn1 ? pointSpawn1->position() : transform().position());
    if (vehicle) {
        vehicle->id = info.carColor;
        if (const engine::Material* material = CarColors::ForId(info.carColor)) vehicle->ChangeColor(material);
    }
    engine::Tweens::Move(t, pointSpawn2 ? pointSpawn2->position() : transform().position(), kReleaseSeconds);
    originBusScale = t.localScale() * LevelSpace::kScaleMap;
    t.SetLocalScale(glm::vec3(0.0f));
    engine::Tweens::Scale(t, originBusScale, kReleaseSeconds);
    if (vehicle) vehicle->OnStartMoveOut.Add(engine::Delegate<void()>(this, &Garage::OnUnblock));
    ++countSpawnCar;
    ShowCount();
}

void Garage::OnUnblock() { CheckBlock(); }

void Garage::OnEndGame(const std::any&) { gameObject().SetActive(false); }
