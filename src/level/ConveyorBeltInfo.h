#pragma once
// A conveyor belt of a level file and its looping procession of vehicles.

#include <vector>

#include "level/CarInfo.h"
#include "level/ConveyorBeltPosition.h"

struct ConveyorBeltInfo {
    ConveyorBeltPosition conveyorBeltPosition;
    std::vector<CarInfo> cars;
};
