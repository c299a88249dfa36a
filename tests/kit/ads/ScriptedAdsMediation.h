/*
 * Stands between the controller and a test, with traffic in both directions. Operations called by
 * the controller end in Note, which stores their text and then runs onCall; no advert loads or
 * closes unless the test says so. Reports go the other way: a method such as InterstitialLoaded
 * updates the availability flag and the base class's loaded details, then raises the event. The
 * flags are atomic and the call list has a lock, so the two directions may run on different
 * threads. onCall has no lock, so set it before other threads start using the adapter.
 */
#pragma once
// An adapter a test drives by hand: it records every operation the
// controller calls ("LoadInterstitial", "ShowRewardedAds:sort", ...), answers
// availability from public flags and raises any event on request, on the
// calling thread (so a test raises it from a thread of its own to play a
// network that reports off the main thread).

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "kit/ads/BaseAdsMediation.h"
#include "kit/ads/INativeOverlayMediation.h"

namespace testrig {

// Implements the native overlay interface beside the base adapter, so one object can play both
// parts. The using-declarations near the end let a test call the base class's analytics and size
// helpers directly.
class ScriptedAdsMediation : public QuorvaneFoundation::Ads::BaseAdsMediation,
                             public QuorvaneFoundation::Ads::INativeOverlayMediation {
public:
    using BannerPosition = QuorvaneFoundation::Ads::BannerPosition;
    using NativeOverlaySize = QuorvaneFoundation::Ads::NativeOverlaySize;

    // The text is what AdPlatform() answers, and it reaches the show-success events as
    // "ad_platform".
    explicit ScriptedAdsMediation(std::string adPlatform) : adPlatform_(std::move(adPlatform)) {}

    // All start false, so nothing is available until a test reports a load or sets a flag itself.
    // The rewarded interstitial reports below leave their flag alone, so a test must set
    // rewardedInterstitial by hand.
    std::atomic<bool> interstitial{false}, rewarded{false}, rewardedInterstitial{false}, aoa{false};
    // Runs after each operation is recorded, with its name; a test answers
    // from here as a network that answers at once would.
    std::function<void(const std::string& call)> onCall;

    // Returns a copy made under the lock, so the caller can walk through it while other threads
    // add calls.
    std::vector<std::string> Calls() const {
        std::lock_guard lock(callsLock_);
        return calls_;
    }
    // How often an operation (with its argument, if any) was called.
    int Count(const std::string& call) const {
        // The whole text must match: after ShowRewardedAds("sort"), Count("ShowRewardedAds:sort")
        // is 1 but Count("ShowRewardedAds") is 0.
        std::lock_guard lock(callsLock_);
        int n = 0;
        for (const auto& c : calls_) n += c == call ? 1 : 0;
        return n;
    }
    // Empties the record only; flags, placements and loaded details stay as they were.
    void ClearCalls() {
        std::lock_guard lock(callsLock_);
        calls_.clear();
    }

    // Availability questions are not noted, so the call list holds operations only, however often
    // the controller polls.
    bool IsInterstitialAvailable() const override { return interstitial; }
    bool IsRewardedAdsAvailable() const override { return rewarded; }
    bool IsRewardedInterstitialAvailable() const override { return rewardedInterstitial; }
    std::string AdPlatform() const override { return adPlatform_; }
    void Init() override { Note("Init"); }
    void InitInterstitial() override { Note("InitInterstitial"); }
    void LoadInterstitial() override { Note("LoadInterstitial"); }
    void ShowInterstitial(std::string_view placement) override {
        // The placement is set before Note, because onCall may report or log an impression at once
        // and must find the new placement. The flag stays true during the show; it drops when the
        // test reports a close, a failed display or a failed load.
        SetCurrentInterPlacement(placement);
        Note("ShowInterstitial:" + std::string(placement));
    }
    void InitRewardedAds() override { Note("InitRewardedAds"); }
    void LoadRewardedAds() override { Note("LoadRewardedAds"); }
    void ShowRewardedAds(std::string_view placement) override {
        SetCurrentRewardedPlacement(placement);
        Note("ShowRewardedAds:" + std::string(placement));
    }
    // "ShowBanner:Bottom" (the one-argument show), "ShowBanner:Bottom:collapsible"
    // or "ShowBanner:Bottom:plain" (the two-argument one).
    void ShowBanner(BannerPosition position) override { Note("ShowBanner:" + Name(position)); }
    void ShowBanner(BannerPosition position, bool collapsible) override {
        Note("ShowBanner:" + Name(position) + (collapsible ? ":collapsible" : ":plain"));
    }
    void HideBanner() override { Note("HideBanner"); }
    void InitAoa() override { Note("InitAoa"); }
    void LoadAoa() override { Note("LoadAoa"); }
    bool IsAoaAvailable() const override { return aoa; }
    void ShowAoa(std::string_view placement) override {
        SetCurrentAoaPlacement(placement);
        Note("ShowAoa:" + std::string(placement));
    }
    void DestroyBanner() override { Note("DestroyBanner"); }
    void InitRewardedInterstitialAds() override { Note("InitRewardedInterstitialAds"); }
    void LoadRewardedInterstitial() override { Note("LoadRewardedInterstitial"); }
    void ShowRewardedInterstitial(std::string_view placement) override {
        SetCurrentRewardedInterPlacement(placement);
        Note("ShowRewardedInterstitial:" + std::string(placement));
    }
    // "ShowMrec:Center", or "ShowMrec:390,1610" at a custom position.
    void ShowMrec(BannerPosition position) override { Note("ShowMrec:" + Name(position)); }
    void ShowMrec(std::int32_t x, std::int32_t y) override {
        Note("ShowMrec:" + std::to_string(x) + "," + std::to_string(y));
    }
    void HideMrec() override { Note("HideMrec"); }
    // "ShowNativeOverlay:Bottom:medium".
    void ShowNativeOverlay(BannerPosition position, NativeOverlaySize size, glm::vec4, glm::vec4) override {
        // The two vector arguments are not part of the text, so a test cannot tell from the call
        // list which values were passed.
        Note("ShowNativeOverlay:" + Name(position) + ":" +
             std::string(QuorvaneFoundation::Ads::NativeOverlayTemplateName(size)));
    }
    void HideNativeOverlay() override { Note("HideNativeOverlay"); }
    float NativeOverlayHeightInPixels() const override { return nativeOverlayHeight; }
    // Subscribers attach to this object's own event, the one NativeOverlayRendered raises.
    Event& OnNativeOverlayRendered() override { return _onNativeOverlayRendered; }
    // Returned as it stands by NativeOverlayHeightInPixels; a test may change it at any time, from
    // any thread.
    std::atomic<float> nativeOverlayHeight{100.0f};
    void OnApplicationPause(bool paused) override { Note(paused ? "OnApplicationPause:true" : "OnApplicationPause:false"); }
    void PauseBannerAutoRefresh() override { Note("PauseBannerAutoRefresh"); }
    void ResumeBannerAutoRefresh() override { Note("ResumeBannerAutoRefresh"); }

    // The network's reports.
    void InterstitialLoaded(std::string network = "unityads") {
        // The flag and the loaded details are set before the event, so a listener that asks about
        // them from its handler already sees the new advert.
        interstitial = true;
        // Must come before the next line, which moves the name away.
        SetLoadedInterstitial(network, 0.01);
        InvokeOnInterstitialLoaded(std::move(network));
    }
    void InterstitialLoadFailed() {
        interstitial = false;
        // Replaces the details of an earlier load: after InterstitialLoaded("unityads") and then
        // this report, "unityads" is no longer the loaded network.
        SetLoadedInterstitial(kNoNetwork, 0);
        InvokeOnInterstitialLoadFailed();
    }
    void InterstitialClosed() {
        // Cleared before the event, not after. A listener may start the next load from its
        // handler, and an onCall that answers with InterstitialLoaded sets the flag to true;
        // clearing it afterwards would lose that advert.
        interstitial = false;
        InvokeOnInterstitialClosed();
    }
    void InterstitialDisplayFailed() {
        interstitial = false;
        InvokeOnInterstitialDisplayFailed();
    }
    void RewardedLoaded(std::string network = "unityads") {
        rewarded = true;
        SetLoadedRewarded(network, 0.02);
        InvokeOnRewardedLoaded(std::move(network));
    }
    void RewardedLoadFailed() {
        rewarded = false;
        SetLoadedRewarded(kNoNetwork, 0);
        InvokeOnRewardedLoadFailed();
    }
    // Reward and close are separate reports and this one changes no flag, so a test can send the
    // reward before the close, after it, twice or not at all.
    void RewardedSuccess() { InvokeOnRewardedSuccess(); }
    void RewardedClosed() {
        rewarded = false;
        InvokeOnRewardedClosed();
    }
    void RewardedDisplayFailed() {
        rewarded = false;
        InvokeOnRewardedDisplayFailed();
    }
    // The five rewarded interstitial reports raise their event and nothing else; they touch
    // neither the flag nor any loaded details.
    void RewardedInterstitialLoaded() { InvokeOnRewardedInterstitialLoaded(); }
    void RewardedInterstitialLoadFailed() { InvokeOnRewardedInterstitialLoadFailed(); }
    void RewardedInterstitialSuccess() { InvokeOnRewardedInterstitialSuccess(); }
    void RewardedInterstitialClosed() { InvokeOnRewardedInterstitialClosed(); }
    void RewardedInterstitialDisplayFailed() { InvokeOnRewardedInterstitialDisplayFailed(); }
    void BannerLoaded() { InvokeOnBannerLoaded(); }
    void BannerLoadFailed() { InvokeOnBannerLoadFailed(); }
    void MrecLoaded() { InvokeOnMrecLoaded(); }
    void NativeOverlayRendered() { InvokeEvent(_onNativeOverlayRendered); }
    // The app-open reports keep their flag as the interstitial ones do, but set no loaded network.
    void AoaLoaded() {
        aoa = true;
        InvokeOnAoaLoaded();
    }
    void AoaLoadFailed() {
        aoa = false;
        InvokeOnAoaLoadFailed();
    }
    void AoaClosed() {
        aoa = false;
        InvokeOnAoaClosed();
    }
    void AoaDisplayFailed() {
        aoa = false;
        InvokeOnAoaDisplayFailed();
    }

    // The show-success analytics, as the adapters call them on an impression.
    using BaseAdsMediation::LogAoaShowSuccessEvent;
    using BaseAdsMediation::LogBannerShowSuccessEvent;
    using BaseAdsMediation::LogCollapsibleBannerShowSuccessEvent;
    using BaseAdsMediation::LogInterShowSuccessEvent;
    using BaseAdsMediation::LogMrecShowSuccessEvent;
    using BaseAdsMediation::LogNativeOverlayShowSuccess;
    using BaseAdsMediation::LogRewardedInterShowSuccessEvent;
    using BaseAdsMediation::LogRewardedShowSuccessEvent;
    using BaseAdsMediation::SetBannerHeightInPixels;
    using BaseAdsMediation::SetMrecHeightInPixels;
    using BaseAdsMediation::SetMrecWidthInPixels;

private:
    static std::string Name(BannerPosition position) {
        return std::string(QuorvaneFoundation::Ads::BannerPositionName(position));
    }
    // Every recorded operation passes through here. The lock is released before onCall runs,
    // because the callback may read Calls() or Count(), or raise an event whose listener calls
    // another operation and so comes back into Note. std::mutex is not recursive, so holding it
    // across the callback could deadlock.
    void Note(std::string call) {
        {
            std::lock_guard lock(callsLock_);
            calls_.push_back(call);
        }
        // Runs on the thread that called the operation, before that operation returns to the
        // controller.
        if (onCall) onCall(call);
    }

    std::string adPlatform_;
    // Mutable so that the const readers can lock it.
    mutable std::mutex callsLock_;
    std::vector<std::string> calls_;
    Event _onNativeOverlayRendered;
};

}  // namespace testrig
