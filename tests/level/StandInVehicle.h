#pragma once
// TEST DOUBLE: a vehicle that never drives. Tests fire its hooks by hand,
// the way the game's vehicle fires them when it starts to leave, starts a
// move, bumps back or settles in a slot. It carries a box collider on the
// "Bus" layer so garages see it in their exit area.

#include "engine/BoxCollider.h"
#include "engine/GameObject.h"
#include "engine/LayerMask.h"
#include "level/LevelVehicle.h"

class StandInVehicle : public LevelVehicle {
public:
    int seats = 4;
    int refreshes = 0;
    const engine::Material* material = nullptr;

    void Refresh() override {
        LevelVehicle::Refresh();
        ++refreshes;
        if (auto* box = GetComponent<engine::BoxCollider>()) box->SetEnabled(true);
    }
    void ChangeColor(const engine::Material* m) override { material = m; }

    // What the game's vehicle does when the player sends it to a slot.
    void StartLeaving() {
        OnStartMove.Invoke(this);
        if (auto* box = GetComponent<engine::BoxCollider>()) box->SetEnabled(false);
        OnMoveOut();
    }
    void BumpBack() { OnMoveBackFinish.Invoke(this); }
    void SettleInSlot() { OnMoveParkingFinish.Invoke(this); }

    // Builds one, as the pool's template for `seats` seats.
    static engine::GameObject* Build(engine::GameObject* parent, const char* name, int seats, glm::vec3 size) {
        engine::GameObject* o = engine::GameObject::Create(name, parent);
        o->SetLayer(engine::LayerMask::AddLayer("Bus"));
        auto* box = o->AddComponent<engine::BoxCollider>();
        box->SetSize(size);
        box->SetCenter({0, size.y / 2, 0});
        o->AddComponent<StandInVehicle>()->seats = seats;
        return o;
    }
};
