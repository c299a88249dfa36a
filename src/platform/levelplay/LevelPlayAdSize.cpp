/*
 * Turns a requested width into an adaptive banner size: a negative width becomes the screen's, and
 * the height is looked up for that final width.
 */
#include "platform/levelplay/LevelPlayAdSize.h"

#include "platform/levelplay/LevelPlay.h"

namespace platform::levelplay {

LevelPlayAdSize LevelPlayAdSize::CreateAdaptiveAdSize(int width) {
    const int screenWidth = width < 0 ? LevelPlay::DeviceScreenWidth() : width;
    return {screenWidth, LevelPlay::GetMaximalAdaptiveHeight(screenWidth), true};
}

}  // namespace platform::levelplay
