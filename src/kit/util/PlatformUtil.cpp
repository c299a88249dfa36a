/*
 * Passes a settings intent to the platform bridge and derives density figures from the screen's
 * dots per inch.
 */
#include "kit/util/PlatformUtil.h"

#include "engine/Device.h"
#include "engine/Input.h"
#include "platform/play/PlatformBridge.h"

namespace QuorvaneFoundation::Util {

void PlatformUtil::OpenAppSettings() {
    using platform::play::PlatformBridge;
    PlatformBridge::Intent intent;
    intent.action = "android.settings.SETTINGS";
    intent.data = "package:" + engine::Device::facts().packageIdentifier;
    intent.categories.push_back("android.intent.category.DEFAULT");
    intent.flags = PlatformBridge::FLAG_ACTIVITY_NEW_TASK;
    PlatformBridge::StartActivity(intent);
}

std::int32_t PlatformUtil::getDpi() { return static_cast<std::int32_t>(engine::Screen::dpi()); }

// 160 dpi is Android's baseline, where one unit is one pixel; at 480 dpi the scale is 3, so 50
// units take 150 pixels.
float PlatformUtil::GetDeviceScale() { return engine::Screen::dpi() / 160.0f; }

}  // namespace QuorvaneFoundation::Util
