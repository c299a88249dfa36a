#pragma once
// A garage's position in level units (same meaning as CarPosition, without
// the vector extras).

struct GaragePosition {
    float x = 0, y = 0, z = 0;
};
