#pragma once
// What the level builder, garages and belts need of a vehicle: its colour id,
// its place on a belt, its recolouring, its reset for reuse and the four
// hooks it fires. The game's vehicle (BusMovement) derives from this, so the
// level code never depends on how vehicles drive.
//
// Hooks: OnStartMoveOut fires once when the vehicle begins to leave the lot
// (towards a slot, or lifted by the helicopter) and is cleared after firing.
// Every OnStartMove is followed by exactly one OnMoveBackFinish (a bump ended)
// or OnMoveParkingFinish (it settled in a slot); belts count on that pairing.

#include "engine/CallbackList.h"
#include "engine/Component.h"

namespace engine {
struct Material;
}

class LevelVehicle : public engine::Component {
public:
    int id = 0;
    int indexInConveyorBelt = -1;
    engine::CallbackList<> OnStartMoveOut;
    engine::CallbackList<LevelVehicle*> OnStartMove;
    engine::CallbackList<LevelVehicle*> OnMoveBackFinish;
    engine::CallbackList<LevelVehicle*> OnMoveParkingFinish;

    // The hooks hold a listener or two (the belt's three, a garage's one);
    // their memory is taken with the vehicle, not on its first trip.
    LevelVehicle() {
        OnStartMoveOut.Reserve(2);
        OnStartMove.Reserve(2);
        OnMoveBackFinish.Reserve(2);
        OnMoveParkingFinish.Reserve(2);
    }

    int Id() const { return id; }

    // Ready for reuse: off any belt and every hook emptied (a listener a
    // garage left on a previous use must not fire again). Vehicles extend it
    // and call this first.
    virtual void Refresh();
    virtual void ChangeColor(const engine::Material* material) = 0;

    // Runs OnStartMoveOut once and clears it.
    void OnMoveOut();
};
