#pragma once
// Small facts and actions of the platform the kit needs in several places.

#include <cstdint>

namespace QuorvaneFoundation::Util {

class PlatformUtil {
public:
    // Opens the system settings screen through the platform bridge (an
    // intent "android.settings.SETTINGS" for "package:" + the app's id, in a
    // new task). Nothing in the game calls it.
    static void OpenAppSettings();
    // The screen's dots per inch, truncated.
    static std::int32_t getDpi();
    // Dots per inch / 160: device-independent units to screen pixels (an
    // advert 50 units high is 50 * GetDeviceScale() pixels).
    static float GetDeviceScale();
};

}  // namespace QuorvaneFoundation::Util
