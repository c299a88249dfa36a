#pragma once
// A belt's position: the same members as a vehicle's.

#include "level/CarPosition.h"

struct ConveyorBeltPosition : CarPosition {};
