#pragma once
// A running scene with fresh Firebase stand-ins (remote values chosen by the
// test), a Unix clock the test moves by hand, and the real advert controller
// over two scripted adapters (ScriptedAdsMediation): `levelPlay` as the
// primary network, `admob` as AdMob. The test makes adverts available and
// reports their outcomes through the adapters, as a network would, so the
// controller's bookkeeping under test is the real one.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "kit/ads/AdsMediationController.h"
#include "kit/ads/AdsMediationFactory.h"
#include "kit/ads/ScriptedAdsMediation.h"
#include "kit/ads/impl/BaseShowInterstitialController.h"
#include "kit/common/KitClock.h"
#include "kit/data/QVNData.h"
#include "kit/firebase/FirebaseTestRig.h"

namespace testrig {

// Installs scripted adapters for the next controller made and keeps them
// reachable; back to the default adapters when it goes.
class ScriptedAdapters {
public:
    ScriptedAdapters() {
        QuorvaneFoundation::Ads::AdsMediationFactory::Install({
            .makePrimary =
                [this] {
                    auto adapter = std::make_unique<ScriptedAdsMediation>("ironSource");
                    levelPlay = adapter.get();
                    return adapter;
                },
            .makeAdmob =
                [this] {
                    auto adapter = std::make_unique<ScriptedAdsMediation>("admob");
                    admob = adapter.get();
                    return adapter;
                },
        });
    }
    ~ScriptedAdapters() { QuorvaneFoundation::Ads::AdsMediationFactory::Reset(); }
    ScriptedAdapters(const ScriptedAdapters&) = delete;
    ScriptedAdapters& operator=(const ScriptedAdapters&) = delete;

    ScriptedAdsMediation* levelPlay = nullptr;  // owned by the controller
    ScriptedAdsMediation* admob = nullptr;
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
        ads = engine::GameObject::Create("AdsMediationController")->AddComponent<Ads::AdsMediationController>();
        levelPlay = adapters.levelPlay;
        admob = adapters.admob;
        levelPlay->onCall = [this](const std::string& call) {
            if (call == "LoadInterstitial" && fillInterstitial) levelPlay->InterstitialLoaded("ironsource");
            if (call == "LoadRewardedAds" && fillRewarded) levelPlay->RewardedLoaded("unityads");
            if (call == "LoadAoa" && fillAoa) admob->AoaLoaded();
        };
        admob->onCall = [this](const std::string& call) {
            if (call == "LoadAoa" && fillAoa) admob->AoaLoaded();
        };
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

    // true: the format's advert is loaded now and after every later load
    // (the interstitial by "ironsource", the rewarded video by "unityads",
    // the app-open advert at AdMob); false: none is, and loads go unanswered.
    void SetInterstitial(bool filled) {
        fillInterstitial = filled;
        if (filled) levelPlay->InterstitialLoaded("ironsource");
        else levelPlay->interstitial = false;
    }
    void SetRewarded(bool filled) {
        fillRewarded = filled;
        if (filled) levelPlay->RewardedLoaded("unityads");
        else levelPlay->rewarded = false;
    }
    void SetAoa(bool filled) {
        fillAoa = filled;
        if (filled) admob->AoaLoaded();
        else admob->aoa = false;
    }

    // The show requests that reached a network: "interstitial:PLACEMENT",
    // "rewarded:PLACEMENT", "aoa:PLACEMENT".
    std::vector<std::string> Requests() const {
        std::vector<std::string> requests;
        for (ScriptedAdsMediation* adapter : {levelPlay, admob})
            for (const std::string& call : adapter->Calls())
                for (auto [prefix, name] : {std::pair{"ShowInterstitial:", "interstitial:"},
                                            std::pair{"ShowRewardedAds:", "rewarded:"}, std::pair{"ShowAoa:", "aoa:"}})
                    if (call.rfind(prefix, 0) == 0) requests.push_back(name + call.substr(std::string(prefix).size()));
        return requests;
    }
    void ClearRequests() {
        levelPlay->ClearCalls();
        admob->ClearCalls();
    }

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
    ScriptedAdapters adapters;
    std::int64_t nowMs = 1'700'000'000'000;
    QuorvaneFoundation::Ads::AdsMediationController* ads = nullptr;
    ScriptedAdsMediation* levelPlay = nullptr;
    ScriptedAdsMediation* admob = nullptr;
    bool fillInterstitial = false, fillRewarded = false, fillAoa = false;
};

}  // namespace testrig
