#pragma once
// What the simulated LevelPlay SDK's pieces share: how a notification is
// sent (on the configured thread, twice when the sandbox says so), the ad
// information and impressions they report, and the SDK generation that
// outdates every notification still on its way when the SDK is reset.
// Internal to platform/levelplay.

#include <cstdint>
#include <functional>
#include <string>

#include "platform/levelplay/LevelPlayAdInfo.h"
#include "platform/levelplay/LevelPlayImpressionData.h"
#include "platform/levelplay/StandInSettings.h"

namespace platform::levelplay::detail {

// Sends `notify` after `delay` seconds on the notification thread, unless the
// SDK was reset meanwhile. A show's outcome (`isShowOutcome`) arrives twice
// when the sandbox duplicates callbacks, and may arrive twice or never at the
// sandbox's duplicate and missing callback rates.
void Notify(double delay, std::function<void()> notify, bool isShowOutcome = false);

std::uint64_t Generation();
void NextGeneration();

// "interstitial", "rewarded_video" or "banner" (MRECs report as banners).
const char* AdUnitName(StandInFormat format);
LevelPlayAdInfo MakeAdInfo(StandInFormat format, const std::string& adUnitId, const std::string& placement);
LevelPlayImpressionData MakeImpression(StandInFormat format, const std::string& placement);
void NotifyImpression(StandInFormat format, const std::string& placement);

bool PausesGame();

}  // namespace platform::levelplay::detail
