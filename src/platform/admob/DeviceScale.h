#pragma once
// Screen pixels per density-independent unit, as the AdMob SDK counts them.

#include "engine/Input.h"

namespace platform::admob {

inline float DeviceScale() { return engine::Screen::dpi() / 160.0f; }

}  // namespace platform::admob
