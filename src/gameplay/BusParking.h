#pragma once
// One parking slot beyond the lot's top edge. A slot is locked (advert badge),
// free, reserved for a vehicle on its way, occupied, or waiting for its full
// vehicle to pull out. Assigning a vehicle posts BusEnteredParkingLot.

#include "engine/Component.h"

class BusMovement;
namespace engine {
class BoxCollider;
}

class BusParking : public engine::Component {
public:
    // Level asset values.
    bool isUnlock = true;
    engine::GameObject* groupAds = nullptr;     // the look of a locked slot
    engine::GameObject* groupNormal = nullptr;  // the look of an open slot
    engine::Transform* entryPoint = nullptr;
    engine::Transform* stopPoint = nullptr;
    engine::Transform* floorPoint = nullptr;

    bool IsUnlock() const { return isUnlock; }
    bool ParkingSpaceIsTaken() const { return parkingSpaceIsTaken; }
    void SetParkingSpaceIsTaken(bool taken) { parkingSpaceIsTaken = taken; }

    BusMovement* GetBusMovement() const { return bus; }
    // Setting a vehicle announces its arrival; setting none is silent.
    virtual void SetBusMovement(BusMovement* vehicle);

    // Opens a locked slot: new look, taps pass through, joins the open list.
    void Unlock();
    // Shows the look that matches the open flag (level building).
    void ApplyLook();

protected:
    BusMovement* bus = nullptr;
    bool parkingSpaceIsTaken = false;
};
