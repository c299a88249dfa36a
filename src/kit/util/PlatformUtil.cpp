#include "kit/util/PlatformUtil.h"

#include "engine/Input.h"

namespace QuorvaneFoundation::Util {

std::int32_t PlatformUtil::getDpi() { return static_cast<std::int32_t>(engine::Screen::dpi()); }

float PlatformUtil::GetDeviceScale() { return engine::Screen::dpi() / 160.0f; }

}  // namespace QuorvaneFoundation::Util
