/*
 * Starts the AdMob SDK and drives its four full-screen formats: interstitial, rewarded, rewarded
 * interstitial and app-open. Each load stores the advert in a member, sets its handlers and
 * reports through the InvokeOn and Log calls, while each show records the placement and then
 * presents the stored advert. The stored pointer doubles as the availability flag, so the release
 * methods both destroy an advert and mark the format as empty. Network callbacks hold a weak
 * reference to alive_ and test it before they touch the adapter. The banner and MREC views are
 * only announced and destroyed here.
 */
#include "kit/ads/AdmobAdsMediation.h"

#include <utility>

#include "engine/Input.h"
#include "kit/ads/FirebaseAdsRevenueLogger.h"
#include "kit/config/QuorvaneAppSettingsLoader.h"
#include "kit/data/QVNData.h"
#include "platform/admob/AdRequest.h"
#include "platform/admob/BannerView.h"
#include "platform/admob/FullScreenAd.h"
#include "platform/admob/MobileAds.h"
#include "platform/admob/NativeOverlayAd.h"

namespace QuorvaneFoundation::Ads {

namespace admob = platform::admob;

namespace {

const Config::QuorvaneAppSettings& Settings() { return Config::QuorvaneAppSettingsLoader::AppSettings(); }

// Amount and currency pass through unchanged. The placement is read by each handler when the
// payment arrives, so it is the one given to the latest show call of that format.
void LogPaid(AdTrace::Format format, const admob::AdValue& value, const std::string& placement) {
    FirebaseAdsRevenueLogger::LogAdmobPaidEvent(format, value.Value, value.CurrencyCode, placement);
}

}  // namespace

// The starting height scales with the screen's density: 160 dpi gives 100 pixels and 320 dpi gives
// 320 / 160 * 100 = 200.
AdmobAdsMediation::AdmobAdsMediation()
    : _nativeOverlayHeightInPixels(engine::Screen::dpi() / 160.0f * 100.0f) {}

AdmobAdsMediation::~AdmobAdsMediation() {
    *alive_ = false;
    // The waiting refresh holds its own share of the handle, so it is told to stop through the
    // handle rather than by the adapter's members going away.
    CancelBannerRefresh();
    // The list holds the members' addresses, so the loop reaches the stored pointers without
    // copying them. A format with nothing loaded is null and is passed over.
    for (auto* ad : {&interstitialAd, &rewardedAd, &rewardedInterstitialAd, &_appOpenAd}) {
        if (*ad) (*ad)->Destroy();
    }
    if (bannerView) bannerView->Destroy();
    if (mrecBannerView) mrecBannerView->Destroy();
    if (_nativeOverlayAd) _nativeOverlayAd->Destroy();
}

// Start-up ---------------------------------------------------------------------

void AdmobAdsMediation::Init() {
    // The banner's and the MREC's views are made in play, the MREC's first
    // on a screen the player may reach late.
    admob::BannerView::KnowAdUnit(Settings().AdmobBannerAdUnitId());
    admob::BannerView::KnowAdUnit(Settings().AdmobMrecBannerAdUnitId());
    // The callback gets a weak pointer because a shared one would keep the flag alive after the
    // adapter. alive_ is the last member declared, so it is the first destroyed, and expired() is
    // true from then on.
    std::weak_ptr<bool> alive = alive_;
    admob::MobileAds::Initialize([this, alive](const admob::InitializationStatus&) {
        if (alive.expired()) return;
        // Set before the queue runs, so a load asked for from inside a pending one starts directly
        // instead of joining the queue.
        _isInitialized = true;
        // Index, not iterators: a pending load may ask for another one.
        for (std::size_t i = 0; i < pendingActions.size(); ++i) {
            // The function is copied out before the call: if the queue grew meanwhile, the vector
            // could move its elements and destroy the one being run.
            auto action = pendingActions[i];
            action();
        }
        // Emptied only after the loop, since clearing inside it would upset the index. A repeated
        // start report then finds nothing to run twice.
        pendingActions.clear();
    });
}

// Before the start report the load is only stored, and its caller gets no event until it runs.
// Afterwards it runs inside this call, so an event raised straight away reaches listeners before
// the caller gets control back.
void AdmobAdsMediation::RunWhenInitialized(std::function<void()> load) {
    if (_isInitialized) load();
    else pendingActions.push_back(std::move(load));
}

// Interstitial -----------------------------------------------------------------

void AdmobAdsMediation::LoadInterstitial() {
    // Capturing the bare this is enough here: the queue is a member, so a load still waiting is
    // destroyed together with the adapter.
    RunWhenInitialized([this] { LoadInterstitialNow(); });
}

void AdmobAdsMediation::LoadInterstitialNow() {
    const std::string& unit = Settings().AdmobInterstitialAdUnitId();
    // Without an ad unit the SDK is not asked at all. The failure event is raised at once, so
    // whoever waits for the load still gets an answer.
    if (unit.empty()) {
        InvokeOnInterstitialLoadFailed();
        return;
    }
    std::weak_ptr<bool> alive = alive_;
    admob::FullScreenAd::Load(admob::AdFormat::Interstitial, unit, admob::AdRequest{},
                              [this, alive](std::shared_ptr<admob::FullScreenAd> ad, std::optional<admob::AdError> error) {
                                  if (alive.expired()) return;
                                  // A missing advert and a reported error both count as failure.
                                  // The stored advert is left as it was, because the member is
                                  // written only after this check.
                                  if (!ad || error) {
                                      InvokeOnInterstitialLoadFailed();
                                      return;
                                  }
                                  // From here IsInterstitialAvailable() is true. The handlers
                                  // below capture only this and not ad: an advert whose own
                                  // handlers held a shared pointer to it would never be freed.
                                  interstitialAd = ad;
                                  // The advert is released before the event goes out. A listener
                                  // that loads the next one from the event therefore cannot have
                                  // it destroyed by this release, and it sees the format as
                                  // unavailable.
                                  ad->OnAdFullScreenContentClosed = [this] {
                                      ReleaseInterstitial();
                                      InvokeOnInterstitialClosed();
                                  };
                                  ad->OnAdFullScreenContentFailed = [this](const admob::AdError&) {
                                      ReleaseInterstitial();
                                      InvokeOnInterstitialDisplayFailed();
                                  };
                                  ad->OnAdPaid = [this](const admob::AdValue& value) {
                                      LogPaid(AdTrace::Format::Interstitial, value, CurrentInterPlacement());
                                  };
                                  ad->OnAdImpressionRecorded = [this] { LogInterShowSuccessEvent(); };
                                  // An eCPM is the revenue for a thousand impressions, so dividing
                                  // by 1000 gives the value of one: 5.0 becomes 0.005. It is set
                                  // before the loaded event so that listeners find the network and
                                  // value in place.
                                  SetLoadedInterstitial(AdPlatform(), Data::QVNData::AdmobInterstitialEcpm() / 1000.0);
                                  InvokeOnInterstitialLoaded(AdPlatform());
                              });
}

void AdmobAdsMediation::ShowInterstitial(std::string_view placement) {
    // Recorded before the check below, so the placement changes even when there is nothing to
    // show. The paid handler reads it later.
    SetCurrentInterPlacement(placement);
    if (!interstitialAd) return;
    interstitialAd->SetDisplayPlacement(std::string(placement));
    // Showing does not clear the member. The advert stays stored, and so counted as available,
    // until its closed or failed handler releases it.
    interstitialAd->Show();
}

void AdmobAdsMediation::ReleaseInterstitial() {
    if (interstitialAd) interstitialAd->Destroy();
    interstitialAd.reset();
}

// Rewarded video ---------------------------------------------------------------

void AdmobAdsMediation::LoadRewardedAds() {
    RunWhenInitialized([this] { LoadRewardedNow(); });
}

void AdmobAdsMediation::LoadRewardedNow() {
    // The held advert goes before the new request, so the format is unavailable until a load
    // succeeds and stays so after a failure. An interstitial load, by contrast, keeps the old
    // advert until a new one arrives.
    ReleaseRewarded();
    const std::string& unit = Settings().AdmobRewardedAdUnitId();
    if (unit.empty()) {
        InvokeOnRewardedLoadFailed();
        return;
    }
    std::weak_ptr<bool> alive = alive_;
    admob::FullScreenAd::Load(admob::AdFormat::Rewarded, unit, admob::AdRequest{},
                              [this, alive](std::shared_ptr<admob::FullScreenAd> ad, std::optional<admob::AdError> error) {
                                  if (alive.expired()) return;
                                  if (!ad || error) {
                                      InvokeOnRewardedLoadFailed();
                                      return;
                                  }
                                  rewardedAd = ad;
                                  // As with interstitials, the release comes before the event so
                                  // that a listener can load again at once.
                                  ad->OnAdFullScreenContentClosed = [this] {
                                      ReleaseRewarded();
                                      InvokeOnRewardedClosed();
                                  };
                                  ad->OnAdFullScreenContentFailed = [this](const admob::AdError&) {
                                      ReleaseRewarded();
                                      InvokeOnRewardedDisplayFailed();
                                  };
                                  ad->OnAdPaid = [this](const admob::AdValue& value) {
                                      LogPaid(AdTrace::Format::Rewarded, value, CurrentRewardedPlacement());
                                  };
                                  ad->OnAdImpressionRecorded = [this] { LogRewardedShowSuccessEvent(); };
                                  SetLoadedRewarded(AdPlatform(), Data::QVNData::AdmobRewardedEcpm() / 1000.0);
                                  InvokeOnRewardedLoaded(AdPlatform());
                              });
}

void AdmobAdsMediation::ShowRewardedAds(std::string_view placement) {
    SetCurrentRewardedPlacement(placement);
    if (!rewardedAd) return;
    rewardedAd->SetDisplayPlacement(std::string(placement));
    // The success event comes from the reward callback and not from closing. A player who closes
    // early without earning the reward raises only the closed event.
    rewardedAd->Show([this](const admob::Reward&) { InvokeOnRewardedSuccess(); });
}

void AdmobAdsMediation::ReleaseRewarded() {
    if (rewardedAd) rewardedAd->Destroy();
    rewardedAd.reset();
}

// Rewarded interstitial --------------------------------------------------------

void AdmobAdsMediation::LoadRewardedInterstitial() {
    // This load goes straight to the SDK without passing through RunWhenInitialized.
    ReleaseRewardedInterstitial();
    std::weak_ptr<bool> alive = alive_;
    admob::FullScreenAd::Load(
        admob::AdFormat::RewardedInterstitial, Settings().AdmobRewardedInterstitialAdUnitId(), admob::AdRequest{},
        [this, alive](std::shared_ptr<admob::FullScreenAd> ad, std::optional<admob::AdError> error) {
            if (alive.expired()) return;
            if (!ad || error) {
                InvokeOnRewardedInterstitialLoadFailed();
                return;
            }
            rewardedInterstitialAd = ad;
            // For this format the event comes first and the release second, so the advert is still
            // stored while listeners of the failed and closed events run.
            ad->OnAdFullScreenContentFailed = [this](const admob::AdError&) {
                InvokeOnRewardedInterstitialDisplayFailed();
                ReleaseRewardedInterstitial();
            };
            ad->OnAdFullScreenContentClosed = [this] {
                if (rewardedInterstitialAd) {
                    // Both handlers are dropped before the closed event, so a late report cannot
                    // add a display failure or another impression to an advert that has closed.
                    // The paid handler stays.
                    rewardedInterstitialAd->OnAdFullScreenContentFailed = nullptr;
                    rewardedInterstitialAd->OnAdImpressionRecorded = nullptr;
                }
                InvokeOnRewardedInterstitialClosed();
                ReleaseRewardedInterstitial();
            };
            ad->OnAdPaid = [this](const admob::AdValue& value) {
                LogPaid(AdTrace::Format::RewardedInterstitial, value, CurrentRewardedInterPlacement());
            };
            ad->OnAdImpressionRecorded = [this] { LogRewardedInterShowSuccessEvent(); };
            InvokeOnRewardedInterstitialLoaded();
        });
}

void AdmobAdsMediation::ShowRewardedInterstitial(std::string_view placement) {
    SetCurrentRewardedInterPlacement(placement);
    if (rewardedInterstitialAd) {
        rewardedInterstitialAd->SetDisplayPlacement(std::string(placement));
        rewardedInterstitialAd->Show([this](const admob::Reward&) { InvokeOnRewardedInterstitialSuccess(); });
    }
}

void AdmobAdsMediation::ReleaseRewardedInterstitial() {
    if (rewardedInterstitialAd) rewardedInterstitialAd->Destroy();
    rewardedInterstitialAd.reset();
}

// App-open ---------------------------------------------------------------------

void AdmobAdsMediation::LoadAoa() {
    // Queued like the interstitial load, so the ad unit is read when the load runs and not when it
    // was asked for.
    RunWhenInitialized([this] { LoadAoaNow(); });
}

void AdmobAdsMediation::LoadAoaNow() {
    std::weak_ptr<bool> alive = alive_;
    admob::FullScreenAd::Load(admob::AdFormat::AppOpen, Settings().AdmobAOAAdUnitId(), admob::AdRequest{},
                              [this, alive](std::shared_ptr<admob::FullScreenAd> ad, std::optional<admob::AdError> error) {
                                  if (alive.expired()) return;
                                  if (error || !ad) {
                                      InvokeOnAoaLoadFailed();
                                      return;
                                  }
                                  _appOpenAd = ad;
                                  ad->OnAdImpressionRecorded = [this] { LogAoaShowSuccessEvent(); };
                                  ad->OnAdPaid = [this](const admob::AdValue& value) {
                                      LogPaid(AdTrace::Format::AppOpen, value, CurrentAoaPlacement());
                                  };
                                  // Released before the event, in the same order as interstitials
                                  // and rewarded videos.
                                  ad->OnAdFullScreenContentFailed = [this](const admob::AdError&) {
                                      ReleaseAppOpen();
                                      InvokeOnAoaDisplayFailed();
                                  };
                                  ad->OnAdFullScreenContentClosed = [this] {
                                      ReleaseAppOpen();
                                      InvokeOnAoaClosed();
                                  };
                                  InvokeOnAoaLoaded();
                              });
}

void AdmobAdsMediation::ShowAoa(std::string_view placement) {
    SetCurrentAoaPlacement(placement);
    // With nothing loaded the call ends without raising an event, so a caller that needs an answer
    // has to check IsAoaAvailable() first.
    if (!_appOpenAd) return;
    _appOpenAd->SetDisplayPlacement(std::string(placement));
    _appOpenAd->Show();
}

void AdmobAdsMediation::ReleaseAppOpen() {
    if (!_appOpenAd) return;
    // The four handlers go with it, so nothing more of this advert arrives.
    _appOpenAd->OnAdImpressionRecorded = nullptr;
    _appOpenAd->OnAdPaid = nullptr;
    _appOpenAd->OnAdFullScreenContentFailed = nullptr;
    _appOpenAd->OnAdFullScreenContentClosed = nullptr;
    _appOpenAd->Destroy();
    _appOpenAd.reset();
}

}  // namespace QuorvaneFoundation::Ads
