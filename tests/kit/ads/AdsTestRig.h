#pragma once
// A running scene with fresh Firebase stand-ins (remote values chosen by the
// test), a Unix clock the test moves by hand, and an advert controller whose
// availability the test sets and whose show requests it records. Outcomes
// are reported through the controller's own outcome operations, so the
// full-screen bookkeeping under test is the real one.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "kit/common/KitClock.h"
#include "kit/ads/AdsMediationController.h"
#include "kit/ads/impl/BaseShowInterstitialController.h"
#include "kit/data/QVNData.h"
#include "kit/firebase/FirebaseTestRig.h"

namespace testrig {

class ScriptedAds : public QuorvaneFoundation::Ads::AdsMediationController {
public:
    bool interstitial = false, rewarded = false, aoa = false;
    std::vector<std::string> requests;  // "interstitial:placement", ...

    bool IsInterstitialAvailable() const override { return interstitial; }
    std::string LoadedInterstitialNetwork() const override { return interstitial ? "ironsource" : "none"; }
    void ShowInterstitial(std::string_view placement, FinishedCallback onFinished) override {
        requests.push_back("interstitial:" + std::string(placement));
        AdsMediationController::ShowInterstitial(placement, onFinished);
    }
    bool IsRewardedAvailable() const override { return rewarded; }
    std::string LoadedRewardedNetwork() const override { return rewarded ? "unityads" : "none"; }
    void ShowRewardedAds(std::string_view placement, Callback onShowFailed, FinishedCallback onFinished) override {
        requests.push_back("rewarded:" + std::string(placement));
        AdsMediationController::ShowRewardedAds(placement, onShowFailed, onFinished);
    }
    bool IsAoaAvailable() const override { return aoa; }
    std::string LoadedAoaNetwork() const override { return aoa ? "admob" : "none"; }
    void ShowAoa(std::string_view placement, Callback finished) override {
        requests.push_back("aoa:" + std::string(placement));
        AdsMediationController::ShowAoa(placement, finished);
    }
};

class AdsRig {
public:
    explicit AdsRig(const QuorvaneFoundation::Firebase::RemoteConfigDefaults& remote = {}) {
        using namespace QuorvaneFoundation;
        Common::KitClock::SetSource([this] { return nowMs; });
        Ads::AdsMediationController::ResetFullscreenState();
        Ads::Impl::BaseShowInterstitialController::ResetLastShown();
        Data::QVNData::SetIsFirstOpen(false);
        FirebaseRig::Manager().InitializeFirebaseRemoteConfig(remote);
        ads = engine::GameObject::Create("AdsMediationController")->AddComponent<ScriptedAds>();
    }
    ~AdsRig() {
        using namespace QuorvaneFoundation;
        Common::KitClock::SetSource({});
        Ads::AdsMediationController::ResetFullscreenState();
        Ads::Impl::BaseShowInterstitialController::ResetLastShown();
        Data::QVNData::SetIsFirstOpen(false);
    }

    // Starts the services so analytics reach the trace.
    void StartServices() {
        FirebaseRig::Manager().Initialize(false);
        firebase.RunUntil([] { return FirebaseRig::Manager().IsInitialized(); });
    }
    void AdvanceClock(double seconds) { nowMs += static_cast<std::int64_t>(seconds * 1000.0); }

    // Analytics event names sent so far, "will_show_..." ones only.
    std::vector<std::string> WillShowEvents() const {
        std::vector<std::string> names;
        for (const auto& line : firebase.sent) {
            std::string name = line.value("name", "");
            if (name.rfind("will_show_", 0) == 0) names.push_back(name);
        }
        return names;
    }
    // The [name, value] pairs of the last will-show event.
    FirebaseRig::Json LastWillShowParams() const {
        for (auto it = firebase.sent.rbegin(); it != firebase.sent.rend(); ++it)
            if (it->value("name", "").rfind("will_show_", 0) == 0) return (*it)["params"];
        return FirebaseRig::Json::array();
    }

    FirebaseRig firebase;  // first: it owns the scene everything else lives in
    std::int64_t nowMs = 1'700'000'000'000;
    ScriptedAds* ads = nullptr;
};

}  // namespace testrig
