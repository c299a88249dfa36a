#pragma once
// The screen the player is on. Only analytics reads it, so it is a plain
// static and not a state machine: whoever creates a screen sets it.

#include "ui/kit/NameScreen.h"

class GameScreen {
public:
    static inline NameScreen nameScreen = NameScreen::Loading;
};
