#pragma once
// A garage of a level file and the vehicles it lets out, first one first.

#include <vector>

#include "level/CarInfo.h"
#include "level/GaragePosition.h"

struct GarageInfo {
    GaragePosition garagePosition;
    int direction = 0;
    std::vector<CarInfo> cars;
};
