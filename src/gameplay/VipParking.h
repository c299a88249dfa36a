#pragma once
// The booster's extra slot: inactive until the VIP booster calls it; a vehicle
// set down here by the helicopter posts BusEnteredParkingVip with this slot.

#include "gameplay/BusParking.h"

class VipParking : public BusParking {
public:
    void SetBusMovement(BusMovement* vehicle) override;
};
