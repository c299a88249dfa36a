#pragma once
// One vehicle of a level file: in the lot, in a garage or on a belt.

#include "level/CarPosition.h"

struct CarInfo {
    int carColor = 0;
    // 0 four seats, 1 six, 2 ten; other values follow each builder's own rule.
    int carSize = 0;
    CarPosition carPosition;
    // Heading code 0..7; anything else faces up.
    int carDirection = 0;
};
