#pragma once
// The kinds of pooled objects. There is no member 0: a zero read from data is
// not a kind.

#include <cstdint>

enum class PoolType : std::int32_t {
    Bus4 = 1,
    Bus6 = 2,
    Bus10 = 3,
    Passenger = 4,
    Garage = 5,
    FxTouch = 6,
    ConveyorBelt = 7,
    FxHit = 8,
};
