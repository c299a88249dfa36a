#pragma once
// The level record: vehicles, garages, belts and the passenger colours in
// queue order (element 0 joins the queue first).

#include <vector>

#include "level/CarInfo.h"
#include "level/ConveyorBeltInfo.h"
#include "level/GarageInfo.h"

// Members are named after their record types, as the file spells them; the
// types are written with :: because the member names hide them in here.
struct LevelData {
    float LevelScaleFactor = 0;
    int ParkingSpaceInit = 0;
    std::vector<int> GuestColor;
    std::vector<::CarInfo> CarInfo;
    std::vector<::GarageInfo> GarageInfo;
    std::vector<::ConveyorBeltInfo> ConveyorBeltInfo;
};
