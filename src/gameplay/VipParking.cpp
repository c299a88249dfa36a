/*
 * Records the slot's vehicle before posting the event, so listeners can read it; clearing with
 * null posts nothing.
 */
#include "gameplay/VipParking.h"

#include "game/EventDispatcher.h"

using GameDevelopmentKit::Scripts::EventDispatcher;
using GameDevelopmentKit::Scripts::EventID;

void VipParking::SetBusMovement(BusMovement* vehicle) {
    bus = vehicle;
    if (vehicle) EventDispatcher::Instance()->PostEvent(EventID::BusEnteredParkingVip, std::any(this));
}
