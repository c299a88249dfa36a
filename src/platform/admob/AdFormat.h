#pragma once
// The kinds of advert the AdMob stand-in serves. Each has its own fill rate,
// scripted outcomes and paid value in the sandbox, named by kAdFormatNames.

#include <string_view>

#include "engine/EnumNames.h"

namespace platform::admob {

enum class AdFormat { Banner, Mrec, Interstitial, Rewarded, RewardedInterstitial, AppOpen, NativeOverlay };

inline constexpr engine::EnumNameTable<AdFormat, 7> kAdFormatNames{{
    {AdFormat::Banner, "banner"},
    {AdFormat::Mrec, "mrec"},
    {AdFormat::Interstitial, "interstitial"},
    {AdFormat::Rewarded, "rewarded"},
    {AdFormat::RewardedInterstitial, "rewarded_interstitial"},
    {AdFormat::AppOpen, "app_open"},
    {AdFormat::NativeOverlay, "native_overlay"},
}};

constexpr std::string_view AdFormatName(AdFormat format) { return engine::NameOf(kAdFormatNames, format, "unknown"); }

}  // namespace platform::admob
