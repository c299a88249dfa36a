// The AdMob adapter's banner (with its collapsible requests and auto-refresh)
// and its MREC.
#include <algorithm>
#include <atomic>

#include <fmt/format.h>

#include "engine/Input.h"
#include "engine/RecyclingAllocator.h"
#include "engine/Routine.h"
#include "kit/ads/AdmobAdsMediation.h"
#include "kit/ads/FirebaseAdsRevenueLogger.h"
#include "kit/common/KitClock.h"
#include "kit/common/QVNMainThreadDispatcher.h"
#include "kit/config/QuorvaneAppSettingsLoader.h"
#include "kit/data/QVNData.h"
#include "platform/admob/AdPosition.h"
#include "platform/admob/AdRequest.h"
#include "platform/admob/AdSize.h"
#include "platform/admob/AdValue.h"
#include "platform/admob/BannerView.h"

namespace QuorvaneFoundation::Ads {

namespace admob = platform::admob;

// A pending banner refresh; cancelling it ends the refresh. It falls due on
// the kit's clock, which also counts the time the app spent away.
struct AdmobAdsMediation::RefreshHandle {
    // Atomic because the canceller and the waiting routine may be on different threads. Once set
    // it is not cleared: a new refresh gets a new handle.
    std::atomic<bool> cancelled{false};
    std::int64_t dueUnixMs = 0;
};

namespace {

// Banner intervals are compared in whole seconds, while a refresh's due time is kept in
// milliseconds. The two must not be mixed.
std::int64_t NowSeconds() { return Common::KitClock::UnixSeconds(); }

// A fresh identifier for each collapsible decision; it only has to differ
// from the last one sent.
std::string NewCollapsibleId() {
    // Incremented before use, so the first identifier is "collapsible-1". None equals the empty
    // text both identifier members start with, so the first one made counts as unsent.
    static std::atomic<std::uint64_t> next{0};
    return fmt::format("collapsible-{}", ++next);
}

}  // namespace

// In this file only the MREC's named positions pass through here. LoadBanner picks between top and
// bottom by itself.
admob::AdPosition AdmobAdsMediation::ConvertPosition(BannerPosition position) {
    switch (position) {
        case BannerPosition::Top: return admob::AdPosition::Top;
        case BannerPosition::Bottom: return admob::AdPosition::Bottom;
        case BannerPosition::Center: return admob::AdPosition::Center;
        case BannerPosition::TopLeft: return admob::AdPosition::TopLeft;
        case BannerPosition::TopRight: return admob::AdPosition::TopRight;
        case BannerPosition::BottomLeft: return admob::AdPosition::BottomLeft;
        case BannerPosition::BottomRight: return admob::AdPosition::BottomRight;
        default: return admob::AdPosition::Center;
    }
}

// Banner ------------------------------------------------------------------------

void AdmobAdsMediation::ShowBanner(BannerPosition position) { ShowBanner(position, false); }

// Remembers what the caller asked for. The automatic refresh calls the three-argument form
// directly, so its own false does not overwrite this.
void AdmobAdsMediation::ShowBanner(BannerPosition position, bool showCollapsibleBanner) {
    _currentShowCollapsible = showCollapsibleBanner;
    ShowBanner(position, showCollapsibleBanner, false);
}

void AdmobAdsMediation::ShowBanner(BannerPosition position, bool showCollapsibleBanner, bool forceReload) {
    const std::int64_t now = NowSeconds();
    // The collapsible interval counts from the first banner of the run.
    if (_loadCount == 0) _lastCollapsibleTimestamp = now;
    // The interval must be exceeded, not just reached: with 30 set, a request 30 seconds after the
    // last collapsible one stays plain and one at 31 does not. On the first call the difference is
    // 0, so an interval of zero or more gives a plain banner.
    bool collapsibleWanted = showCollapsibleBanner && now - _lastCollapsibleTimestamp > Data::QVNData::CollapsibleBannerInterval();
    if (!collapsibleWanted) {
        // The refresh passes showCollapsibleBanner as false and can become collapsible only here.
        // The interval is not consulted on this path.
        collapsibleWanted = forceReload && Data::QVNData::CollapsibleBannerExpandOnRefreshEnabled() && _currentShowCollapsible;
    }
    if (collapsibleWanted) {
        // A new identifier marks a collapsible request as owed. LoadBanner settles it by comparing
        // it with the last one sent. The interval restarts at this decision, not when the banner
        // appears.
        _currentCollapsibleUUID = NewCollapsibleId();
        _lastCollapsibleTimestamp = now;
    }
    if (isBannerLoaded) {
        // A loaded banner is replaced when forced, when moved, or when a collapsible request is
        // owed and the last load is old enough. For a banner loaded at second 100, a call at 105
        // keeps it, as 5 is not more than 5, and one at 106 replaces it. If it is kept, the
        // identifier stays owed for a later call.
        const bool reload = forceReload || position != CurrentBannerPosition() ||
                            (_currentCollapsibleUUID != _lastCollapsibleUUID &&
                             now - _lastBannerLoaded > MIN_TIME_BETWEEN_BANNER_REFRESH);
        if (reload) {
            if (bannerView) {
                // The old view's handlers go before it is destroyed, so a late report from it
                // cannot log against the new banner or schedule another refresh.
                bannerView->OnAdPaid = nullptr;
                bannerView->OnBannerAdLoaded = nullptr;
                bannerView->OnBannerAdLoadFailed = nullptr;
                bannerView->OnAdImpressionRecorded = nullptr;
                bannerView->Destroy();
            }
            isBannerLoaded = false;
            LoadBanner(position);
        }
    } else {
        LoadBanner(position);
    }
    // Runs whether or not a load was needed. For a banner that was only hidden, this alone brings
    // it back.
    if (bannerView) bannerView->Show();
    _isBannerShowing = true;
}

void AdmobAdsMediation::LoadBanner(BannerPosition position) {
    // The old countdown belonged to the previous view. Left running, it would replace the new
    // banner too early.
    CancelBannerRefresh();
    const auto& settings = Config::QuorvaneAppSettingsLoader::AppSettings();
    const admob::AdSize size = settings.AdaptiveBannerEnabled ? admob::AdSize::AnchoredAdaptive(admob::AdSize::FullWidthDp())
                                                              : admob::AdSize::Banner();
    // Every position other than Bottom is placed at the top, Center included. The position asked
    // for is still the one stored below, so asking for Center again is not taken for a move.
    const admob::AdPosition where = position == BannerPosition::Bottom ? admob::AdPosition::Bottom : admob::AdPosition::Top;
    bannerView = admob::BannerView::Create(settings.AdmobBannerAdUnitId(), size, where);
    SetBannerHeightInPixels(bannerView->GetHeightInPixels());
    // Handlers are set before the load is asked for, so an early answer is not missed.
    SubscribeBanner(*bannerView);

    admob::AdRequest request;
    // The first load of the run is plain. Later an identifier is sent once: copying it makes the
    // two equal, so the next reload is plain unless ShowBanner has made a new one.
    if (_loadCount > 0 && !_currentCollapsibleUUID.empty() && _currentCollapsibleUUID != _lastCollapsibleUUID) {
        _lastCollapsibleUUID = _currentCollapsibleUUID;
        request.Extras["collapsible"] = position == BannerPosition::Bottom ? "bottom" : "top";
    }
    bannerView->LoadAd(request);
    // Set when the load is asked for, not when it succeeds, so further ShowBanner calls do not
    // create a second view while the answer is pending. After a failure it stays true, and the
    // forced refresh makes the next attempt.
    isBannerLoaded = true;
    SetCurrentBannerPosition(position);
    ++_loadCount;
}

void AdmobAdsMediation::SubscribeBanner(admob::BannerView& view) {
    view.OnAdPaid = [this](const admob::AdValue& value) { OnBannerPaid(value); };
    view.OnBannerAdLoaded = [this] {
        _lastBannerLoaded = NowSeconds();
        InvokeOnBannerLoaded();
    };
    // A failed banner gets no impression to start the countdown, so the next attempt is scheduled
    // here after the same interval.
    view.OnBannerAdLoadFailed = [this](const admob::AdError&) {
        InvokeOnBannerLoadFailed();
        ScheduleBannerRefresh(static_cast<double>(Data::QVNData::CollapsibleBannerAutoRefreshInterval()));
    };
    view.OnAdImpressionRecorded = [this] {
        // Every AdMob banner impression is reported as a collapsible one.
        LogCollapsibleBannerShowSuccessEvent();
        ScheduleBannerRefresh(static_cast<double>(Data::QVNData::CollapsibleBannerAutoRefreshInterval()));
    };
}

void AdmobAdsMediation::OnBannerPaid(const admob::AdValue& value) {
    // Shared with the MREC, so its payments are logged with the Banner format as well.
    FirebaseAdsRevenueLogger::LogAdmobPaidEvent(AdTrace::Format::Banner, value.Value, value.CurrencyCode,
                                                CurrentBannerPlacement());
}

void AdmobAdsMediation::ScheduleBannerRefresh(double waitSeconds) {
    // A refresh per banner load: the handles' blocks are reused.
    auto handle = std::allocate_shared<RefreshHandle>(engine::RecyclingAllocator<RefreshHandle>{});
    // The wait becomes a point in time: 30 seconds gives now + 30000 ms. It is filled in before
    // the routine gets the handle.
    handle->dueUnixMs = Common::KitClock::UnixMilliseconds() + static_cast<std::int64_t>(waitSeconds * 1000.0);
    cancellationTokenSource = handle;
    auto* dispatcher = Common::QVNMainThreadDispatcher::TryGetInstance();
    if (!dispatcher) {
        // No main loop to wait on (a host without a scene): no refresh.
        cancellationTokenSource.reset();
        return;
    }
    std::weak_ptr<bool> alive = alive_;
    // This can be called from the network's thread, so the routine is handed to the dispatcher
    // rather than started here. The captured handle keeps the refresh's state alive even if the
    // adapter drops its own pointer.
    dispatcher->EnqueueRoutine(
        [this, alive, handle] { return AsyncRefreshBanner(this, alive, handle); });
}

// The parameters are taken by value because the routine outlives the call that starts it.
// References could dangle after the first wait.
engine::Routine AdmobAdsMediation::AsyncRefreshBanner(AdmobAdsMediation* self, std::weak_ptr<bool> alive,
                                                      std::shared_ptr<RefreshHandle> handle) {
    // Frame by frame on the kit's clock, not the engine's: a host that sends
    // the app away passes the time away on the kit's clock alone.
    while (Common::KitClock::UnixMilliseconds() < handle->dueUnixMs && !handle->cancelled)
        co_await engine::NextFrame{};
    // Nothing of the adapter is touched before it is known to be alive.
    if (alive.expired() || handle->cancelled) co_return;
    // Cleared only if it is still this refresh's handle. A newer refresh may have taken its place
    // and must stay pending.
    if (self->cancellationTokenSource == handle) self->cancellationTokenSource.reset();
    if (!self->_isBannerShowing) co_return;
    // While the app is paused the refresh ends without a reload, and ResumeBannerAutoRefresh
    // starts a new one. The false means no explicit collapsible request, and the true forces a
    // reload even at the same position.
    if (!self->_isAppPausing) self->ShowBanner(self->CurrentBannerPosition(), false, true);
}

// The adapter drops its pointer at once, but the routine has its own and sees the flag when it
// next checks, at the latest on its next frame.
void AdmobAdsMediation::CancelBannerRefresh() {
    if (!cancellationTokenSource) return;
    // A cancelled refresh has ended: nothing is pending any more.
    cancellationTokenSource->cancelled = true;
    cancellationTokenSource.reset();
}

// Only the flag changes: the countdown is not stopped, and its due time stays the same.
void AdmobAdsMediation::PauseBannerAutoRefresh() { _isAppPausing = true; }

void AdmobAdsMediation::ResumeBannerAutoRefresh() {
    _isAppPausing = false;
    // A refresh that fell due while the app was away would have ended then
    // without a reload; no frame ran to see it, so it ends here.
    if (cancellationTokenSource && Common::KitClock::UnixMilliseconds() >= cancellationTokenSource->dueUnixMs)
        CancelBannerRefresh();
    // A refresh that is not yet due goes on with its old due time, so it must not be doubled here.
    if (!_isBannerShowing || cancellationTokenSource) return;
    const std::int64_t interval = Data::QVNData::CollapsibleBannerAutoRefreshInterval();
    // What is left of the interval since the last load: with 30 set, a banner loaded 12 seconds
    // ago waits 18 more. One loaded 50 seconds ago gives -20, which is raised to 1. With no load
    // reported yet the last time is 0, which also ends at 1.
    const std::int64_t remaining = interval - (NowSeconds() - _lastBannerLoaded);
    ScheduleBannerRefresh(static_cast<double>(std::max<std::int64_t>(1, remaining)));
}

// The view and isBannerLoaded are kept, so ShowBanner can bring the banner back without a load. A
// pending refresh is not cancelled, but ends without a reload if the banner is still hidden when
// it falls due.
void AdmobAdsMediation::HideBanner() {
    if (bannerView) bannerView->Hide();
    _isBannerShowing = false;
}

void AdmobAdsMediation::DestroyBanner() {
    if (bannerView) {
        bannerView->Destroy();
        // Makes the next ShowBanner create a new view in place of the destroyed one.
        isBannerLoaded = false;
    }
    _isBannerShowing = false;
    CancelBannerRefresh();
}

// MREC --------------------------------------------------------------------------

void AdmobAdsMediation::ShowMrec(BannerPosition position) {
    // A repeated call with the same position only shows the view again. Another position needs a
    // new view, as the position is fixed when the view is created.
    if (!isMrecLoaded) {
        LoadMrec(position);
    } else if (position != currentMrecPosition) {
        DestroyMrec();
        LoadMrec(position);
    }
    if (mrecBannerView) mrecBannerView->Show();
}

// Coordinates are compared only when the current MREC was also placed by coordinates. Coming from
// a named position always makes a new view.
void AdmobAdsMediation::ShowMrec(std::int32_t x, std::int32_t y) {
    if (!isMrecLoaded) {
        LoadMrecAt(x, y);
    } else if (currentMrecPosition != BannerPosition::Custom || currentMrecCustomPosition != glm::ivec2(x, y)) {
        DestroyMrec();
        LoadMrecAt(x, y);
    }
    if (mrecBannerView) mrecBannerView->Show();
}

// isMrecLoaded is left set, because both callers load a replacement straight afterwards and that
// load sets it again.
void AdmobAdsMediation::DestroyMrec() {
    if (!mrecBannerView) return;
    mrecBannerView->OnAdPaid = nullptr;
    mrecBannerView->Destroy();
}

void AdmobAdsMediation::LoadMrec(BannerPosition position) {
    const std::string& unit = Config::QuorvaneAppSettingsLoader::AppSettings().AdmobMrecBannerAdUnitId();
    if (position == BannerPosition::CenterLeft || position == BannerPosition::CenterRight) {
        // A quarter of the screen's width off the centre, half its height down.
        const int offset = engine::Screen::width() / 4;
        // On a screen 1080 wide and 2400 high the offset is 270, so x is -270 for CenterLeft and
        // 270 for CenterRight, with y at 1200.
        const int x = position == BannerPosition::CenterLeft ? -offset : offset;
        mrecBannerView = admob::BannerView::Create(unit, admob::AdSize::MediumRectangle(), x, engine::Screen::height() / 2);
        SetMrecHeightInPixels(mrecBannerView->GetHeightInPixels());
        SetMrecWidthInPixels(mrecBannerView->GetWidthInPixels());
    } else {
        mrecBannerView = admob::BannerView::Create(unit, admob::AdSize::MediumRectangle(), ConvertPosition(position));
    }
    SubscribeMrec(*mrecBannerView);
    mrecBannerView->LoadAd(admob::AdRequest{});
    isMrecLoaded = true;
    currentMrecPosition = position;
}

void AdmobAdsMediation::LoadMrecAt(std::int32_t x, std::int32_t y) {
    const std::string& unit = Config::QuorvaneAppSettingsLoader::AppSettings().AdmobMrecBannerAdUnitId();
    mrecBannerView = admob::BannerView::Create(unit, admob::AdSize::MediumRectangle(), x, y);
    SubscribeMrec(*mrecBannerView);
    mrecBannerView->LoadAd(admob::AdRequest{});
    isMrecLoaded = true;
    // Custom marks the coordinates below as the ones in force. A later named position differs from
    // it, so it leads to a reload.
    currentMrecPosition = BannerPosition::Custom;
    currentMrecCustomPosition = {x, y};
}

void AdmobAdsMediation::SubscribeMrec(admob::BannerView& view) {
    // An MREC pays as a banner, under the banner's placement.
    view.OnAdPaid = [this](const admob::AdValue& value) { OnBannerPaid(value); };
    view.OnAdImpressionRecorded = [this] { LogMrecShowSuccessEvent(); };
    view.OnBannerAdLoaded = [this] { InvokeOnMrecLoaded(); };
    // A failure is only reported. Unlike the banner, the MREC has no refresh of its own to try
    // again.
    view.OnBannerAdLoadFailed = [this](const admob::AdError&) { InvokeOnMrecLoadFailed(); };
}

// The view stays loaded, so ShowMrec at the same place shows it again without a new request.
void AdmobAdsMediation::HideMrec() {
    if (mrecBannerView) mrecBannerView->Hide();
}

}  // namespace QuorvaneFoundation::Ads
