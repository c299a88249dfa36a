// The game's heavy headers plus GoogleTest, which every test file includes;
// compiled once for the test program.
#pragma once
#include "engine/Precompiled.h"

#include <gtest/gtest.h>
