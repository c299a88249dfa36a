#pragma once
// The root object of a level file.

#include "level/LevelData.h"

struct LevelDataWrapper {
    ::LevelData LevelData;  // :: because the member hides the type's name
};
