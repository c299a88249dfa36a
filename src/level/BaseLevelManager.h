#pragma once
// The kit's base of a level's builder component: what the level loader hands
// back, for the game to treat as its own manager.

#include "engine/Component.h"

class BaseLevelManager : public engine::Component {};
