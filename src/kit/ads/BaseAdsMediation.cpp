/*
 * Keeps the state an adapter shares between its show calls and its network callbacks, and turns a
 * reported impression into analytics. A show stores its placement; the later impression picks the
 * kind and placement, fills a parameter list and hands it to one sink shared by all adapters. A
 * full-screen format logged before its placement is set reports an empty one. The state lock is
 * not recursive, so code holding it must not call another method here that takes it.
 */
#include "kit/ads/BaseAdsMediation.h"

#include <string>
#include <variant>

#include "kit/util/PlatformUtil.h"

namespace QuorvaneFoundation::Ads {

// Starting sizes, scaled to pixels: at a device scale of 2 the banner is 100 high and the MREC 600
// by 500. Adapters can replace them through the setters.
BaseAdsMediation::BaseAdsMediation()
    : _bannerHeightInPixels(50.0f * Util::PlatformUtil::GetDeviceScale()),
      _mrecHeightInPixels(250.0f * Util::PlatformUtil::GetDeviceScale()),
      _mrecWidthInPixels(300.0f * Util::PlatformUtil::GetDeviceScale()) {}

// Returns a copy, made before the lock is released; a reference would let the caller read the
// string while a callback rewrites it.
std::string BaseAdsMediation::LoadedInterstitialNetworkName() const {
    std::lock_guard lock(_stateLock);
    return _loadedInterstitialNetworkName;
}

std::string BaseAdsMediation::LoadedRewardedNetworkName() const {
    std::lock_guard lock(_stateLock);
    return _loadedRewardedNetworkName;
}

double BaseAdsMediation::LoadedInterstitialAdValue() const {
    std::lock_guard lock(_stateLock);
    return _loadedInterstitialAdValue;
}

double BaseAdsMediation::LoadedRewardedAdValue() const {
    std::lock_guard lock(_stateLock);
    return _loadedRewardedAdValue;
}

// Both fields change under one lock, so neither getter can run between the two writes.
void BaseAdsMediation::SetLoadedInterstitial(std::string network, double adValue) {
    std::lock_guard lock(_stateLock);
    _loadedInterstitialNetworkName = std::move(network);
    _loadedInterstitialAdValue = adValue;
}

void BaseAdsMediation::SetLoadedRewarded(std::string network, double adValue) {
    std::lock_guard lock(_stateLock);
    _loadedRewardedNetworkName = std::move(network);
    _loadedRewardedAdValue = adValue;
}

// The text is copied into the member, so the caller's view need only last for this call.
void BaseAdsMediation::SetCurrentInterPlacement(std::string_view placement) {
    std::lock_guard lock(_stateLock);
    _currentInterPlacement = placement;
}

void BaseAdsMediation::SetCurrentRewardedPlacement(std::string_view placement) {
    std::lock_guard lock(_stateLock);
    _currentRewardedPlacement = placement;
}

void BaseAdsMediation::SetCurrentRewardedInterPlacement(std::string_view placement) {
    std::lock_guard lock(_stateLock);
    _currentRewardedInterPlacement = placement;
}

void BaseAdsMediation::SetCurrentAoaPlacement(std::string_view placement) {
    std::lock_guard lock(_stateLock);
    _currentAoaPlacement = placement;
}

std::string BaseAdsMediation::CurrentInterPlacement() const {
    std::lock_guard lock(_stateLock);
    return _currentInterPlacement;
}

std::string BaseAdsMediation::CurrentRewardedPlacement() const {
    std::lock_guard lock(_stateLock);
    return _currentRewardedPlacement;
}

std::string BaseAdsMediation::CurrentRewardedInterPlacement() const {
    std::lock_guard lock(_stateLock);
    return _currentRewardedInterPlacement;
}

std::string BaseAdsMediation::CurrentAoaPlacement() const {
    std::lock_guard lock(_stateLock);
    return _currentAoaPlacement;
}

BaseAdsMediation::AnalyticsParameters BaseAdsMediation::GatherAdShowParameters(std::string_view placement) const {
    AnalyticsParameters parameters;
    FillAdShowParameters(placement, parameters);
    return parameters;
}

void BaseAdsMediation::FillAdShowParameters(std::string_view placement, AnalyticsParameters& parameters) const {
    // Reuse is decided by shape alone: two entries, both holding strings. The names are not
    // compared, so pass an empty list or one filled here before. An empty list is built below; on
    // the next call it has two strings and only its values change.
    auto* platform = parameters.size() == 2 ? std::get_if<std::string>(&parameters[0].value) : nullptr;
    auto* where = parameters.size() == 2 ? std::get_if<std::string>(&parameters[1].value) : nullptr;
    if (platform && where) {
        platform->assign(AdPlatform());
        where->assign(placement);
        return;
    }
    parameters.clear();
    parameters.reserve(2);
    parameters.push_back(Firebase::AnalyticsParameter("ad_platform", AdPlatform()));
    parameters.push_back(Firebase::AnalyticsParameter("placement", placement));
}

void BaseAdsMediation::LogShowSuccess(ShowSuccess kind, std::string_view placement) const {
    // Loaded once, so a sink cleared on another thread cannot turn null between the test and the
    // call.
    ShowSuccessSink sink = s_showSuccessSink.load();
    if (!sink) return;
    // All adapters on a thread share this list and the next impression there overwrites it, so a
    // sink must copy whatever it keeps.
    thread_local AnalyticsParameters parameters;  // one list per calling thread, refilled in place
    FillAdShowParameters(placement, parameters);
    sink(kind, parameters);
}

// The banner placement is const and needs no lock. Plain and collapsible banners share it and
// differ only in kind.
void BaseAdsMediation::LogBannerShowSuccessEvent() const { LogShowSuccess(ShowSuccess::Banner, _currentBannerPlacement); }
void BaseAdsMediation::LogCollapsibleBannerShowSuccessEvent() const {
    LogShowSuccess(ShowSuccess::CollapsibleBanner, _currentBannerPlacement);
}
void BaseAdsMediation::LogMrecShowSuccessEvent() const { LogShowSuccess(ShowSuccess::Mrec, _currentMrecPlacement); }
// The getter's temporary string lives until the call ends, which keeps the view valid, and the
// lock is already released when the sink runs.
void BaseAdsMediation::LogInterShowSuccessEvent() const { LogShowSuccess(ShowSuccess::Inter, CurrentInterPlacement()); }
void BaseAdsMediation::LogRewardedShowSuccessEvent() const {
    LogShowSuccess(ShowSuccess::Rewarded, CurrentRewardedPlacement());
}
void BaseAdsMediation::LogRewardedInterShowSuccessEvent() const {
    LogShowSuccess(ShowSuccess::RewardedInter, CurrentRewardedInterPlacement());
}
void BaseAdsMediation::LogAoaShowSuccessEvent() const { LogShowSuccess(ShowSuccess::Aoa, CurrentAoaPlacement()); }
void BaseAdsMediation::LogNativeOverlayShowSuccess() const {
    LogShowSuccess(ShowSuccess::NativeOverlay, _currentNativeOverlayPlacement);
}

}  // namespace QuorvaneFoundation::Ads
