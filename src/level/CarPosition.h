#pragma once
// A position in level units: world x = 0.8 * x, world z = 0.8 * y (the file's
// y runs up the layout). z and the vector extras are carried, never used.

#include "level/Normalized.h"

struct CarPosition {
    float x = 0, y = 0, z = 0;
    Normalized normalized;
    float magnitude = 0;
    float sqrMagnitude = 0;
};
