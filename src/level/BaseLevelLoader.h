#pragma once
// The kit's base of the component that brings level objects in and out.

#include "engine/Component.h"

class BaseLevelLoader : public engine::Component {};
