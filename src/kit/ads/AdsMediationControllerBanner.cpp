// The advert controller's banner, MREC and native overlay: the three
// appearance stacks, which network serves the banner, and the sizes the
// adverts take on screen.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/Device.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "kit/ads/AdTrace.h"
#include "kit/ads/AdsMediationController.h"
#include "kit/ads/AdsMediationControllerOnMainThread.h"
#include "kit/ads/AppearanceOwnerWatch.h"
#include "kit/ads/BaseAdsMediation.h"
#include "kit/ads/INativeOverlayMediation.h"
#include "kit/common/KitClock.h"
#include "kit/data/QVNData.h"

namespace QuorvaneFoundation::Ads {
namespace {

using Format = AdTrace::Format;
using Action = AdTrace::Action;

// LevelPlay keeps the banner it took over for at least this many seconds
// after its last load before a show gives the place back to AdMob.
constexpr std::int64_t kPrimaryBannerHoldSeconds = 6;

// The topmost entry of `owner`, or end() when it has none.
std::vector<BannerAppearance>::iterator TopmostOf(std::vector<BannerAppearance>& stack,
                                                  BannerAppearance::Owner owner) {
    // Searching from the back finds the owner's newest push first, so an owner that pushed twice
    // gives its entries back in reverse order.
    auto found = std::find_if(stack.rbegin(), stack.rend(),
                              [owner](const BannerAppearance& a) { return a.ownerObject == owner; });
    // The base() of a reverse iterator points one past its element, so it is advanced once first.
    // In a stack A, B, A the newest A is index 2: found.base() would be 3 (the end), while
    // next(found).base() is 2, which erase can take.
    return found == stack.rend() ? stack.end() : std::next(found).base();
}

void RemoveTopmostOf(std::vector<BannerAppearance>& stack, BannerAppearance::Owner owner) {
    auto found = TopmostOf(stack, owner);
    // The entry may lie below the top. Popping A from A, B leaves B deciding, and the entries that
    // remain keep their order.
    if (found != stack.end()) stack.erase(found);
}

}  // namespace

bool AdsMediationController::CollapsibleWithFallback() {
    return Data::QVNData::CollapsibelBannerFallbackEnabled() && Data::QVNData::CollapsibleBannerEnabled();
}

bool AdsMediationController::IsInternetReachable() {
    // Anything but NotReachable counts as online. The load-failure handlers ask this first,
    // because a failure while offline is no reason to change networks.
    return engine::Device::facts().internetReachability != engine::NetworkReachability::NotReachable;
}

// Owners ---------------------------------------------------------------------------

void AdsMediationController::WatchOwner(Owner owner) {
    // A push with a null owner is still stacked, but no watch can drop its entry; that is left to
    // a pop or a clear.
    if (!owner) return;
    // The watch is only ever added, never read through the owner, so the
    // owner stays const to everything else.
    auto* object = const_cast<engine::GameObject*>(owner);
    auto* watch = object->GetComponent<AppearanceOwnerWatch>();
    // One watch per object is enough for all three stacks, because ForgetOwner goes through each
    // of them.
    if (!watch) watch = object->AddComponent<AppearanceOwnerWatch>();
    // The weak token goes along because the raw pointer alone cannot tell whether this controller
    // still exists when the owner goes.
    watch->Watch(this, _aliveWatch);
}

void AdsMediationController::ForgetOwner(Owner owner) {
    auto drop = [owner](std::vector<BannerAppearance>& stack) {
        // Takes out all of the owner's entries, not just the topmost, and reports whether there
        // were any. A stack the owner was not in is therefore not applied again, unlike after a
        // pop.
        return std::erase_if(stack, [owner](const BannerAppearance& a) { return a.ownerObject == owner; }) > 0;
    };
    if (drop(_bannerAppearances)) ApplyBannerAppearance();
    if (drop(_mrecAppearances)) ApplyMrecAppearance();
    if (drop(_nativeOverlayAppearances)) ApplyNativeOverlayAppearance();
}

// Banner stack -----------------------------------------------------------------------

void AdsMediationController::PushBannerAppearance(Owner owner, BannerPosition position, bool show, bool shouldShow,
                                                  bool showCollapsibleBanner) {
    // Set before the apply, which reads it. The flag belongs to the whole stack rather than to
    // this entry, so the latest push or pop decides for every owner.
    _shouldShowBanner = shouldShow;
    WatchOwner(owner);
    _bannerAppearances.emplace_back(owner, position, show, showCollapsibleBanner);
    ApplyBannerAppearance();
}

void AdsMediationController::PopBannerAppearance(Owner owner, bool shouldShow) {
    // Taken even when the owner has no entry, so such a pop can still show or hide the banner of
    // whoever is on top.
    _shouldShowBanner = shouldShow;
    RemoveTopmostOf(_bannerAppearances, owner);
    ApplyBannerAppearance();
}

void AdsMediationController::ClearBannerAppearance() {
    // _shouldShowBanner keeps its value; the empty stack alone is what makes the apply hide the
    // banner.
    _bannerAppearances.clear();
    ApplyBannerAppearance();
}

void AdsMediationController::ApplyBannerAppearance() {
    // Only the top entry counts. A top pushed with show false hides the banner even if the entry
    // below wants one, and popping it brings that one back. The empty test must come first, since
    // back() on an empty vector is undefined.
    if (!_bannerAppearances.empty() && _bannerAppearances.back().isShown && _shouldShowBanner) {
        const BannerAppearance& top = _bannerAppearances.back();
        ShowBanner(top.position, top.showCollapsibleBanner);
    } else {
        HideBanner();
    }
}

// Which network serves the banner ------------------------------------------------------

void AdsMediationController::ShowBanner(BannerPosition position, bool showCollapsibleBanner) {
    // LevelPlay stood in for a failed AdMob banner; once it has held the
    // place a while, AdMob gets it back at the next show.
    if (CollapsibleWithFallback() && _bannerMediation == adsMediation.get() &&
        std::llabs(Common::KitClock::UnixSeconds() - _lastAdMediationLoadedTimestamp) > kPrimaryBannerHoldSeconds) {
        // With a last load at second 1000, a show at 1006 keeps LevelPlay and one at 1007 gives
        // the place back. The difference is absolute, so a clock set backwards cannot prolong the
        // hold. Before any LevelPlay load the timestamp is 0, so the next show gives the place
        // back at once.
        adsMediation->DestroyBanner();
        _bannerMediation = nullptr;
    }
    // The choice is made only while no adapter is set and then sticks, so switching
    // "collapsible_banner_enabled" during a run does not move a banner that already has its
    // adapter.
    if (!_bannerMediation)
        _bannerMediation = Data::QVNData::CollapsibleBannerEnabled() ? _admobMediation.get() : adsMediation.get();
    AdTrace::Emit(Format::Banner, Action::Show, {.network = _bannerMediation->AdPlatform()});
    _bannerMediation->ShowBanner(position, showCollapsibleBanner);
    // This and the position are what a load-failure handler uses to put the other network's banner
    // in the same place.
    _isBannerShowing = true;
    _lastBannerPosition = position;
}

void AdsMediationController::HideBanner() {
    // Null until the first show, and applying a stack with nothing to show comes here too, so a
    // hide with no adapter must be harmless.
    if (_bannerMediation) {
        _bannerMediation->HideBanner();
        if (CollapsibleWithFallback() && _bannerMediation == adsMediation.get()) {
            adsMediation->DestroyBanner();
            _bannerMediation = nullptr;
        }
    }
    _isBannerShowing = false;
}

void AdsMediationController::OnPrimaryBannerLoaded() {
    OnMainThread([this] {
        // Each load restarts the hold: loads at seconds 100 and 130 keep LevelPlay in place
        // through 136.
        _lastAdMediationLoadedTimestamp = Common::KitClock::UnixSeconds();
        AdTrace::Emit(Format::Banner, Action::Loaded, {.network = adsMediation->AdPlatform()});
        // The height is read from the adapter on the main thread, after the load. HideBanner does
        // not write it, so a hidden banner's last height stays published.
        TakeSize(_bannerHeightInPixels, adsMediation->BannerHeightInPixels(), _onBannerHeightChanged,
                 "banner height");
    });
}

void AdsMediationController::OnPrimaryBannerLoadFailed() {
    OnMainThread([this] {
        AdTrace::Emit(Format::Banner, Action::LoadFailed, {.network = adsMediation->AdPlatform()});
        if (!CollapsibleWithFallback() || !IsInternetReachable()) return;
        adsMediation->DestroyBanner();
        // Switched even while the banner is hidden, so the next show goes to AdMob.
        _bannerMediation = _admobMediation.get();
        // Goes straight to the adapter, since the serving network is already settled. Only the
        // position is remembered, so the collapsible choice of the last show is not passed on.
        if (_isBannerShowing) _admobMediation->ShowBanner(_lastBannerPosition);
    });
}

void AdsMediationController::OnAdmobBannerLoaded() {
    OnMainThread([this] {
        AdTrace::Emit(Format::Banner, Action::Loaded, {.network = _admobMediation->AdPlatform()});
        TakeSize(_bannerHeightInPixels, _admobMediation->BannerHeightInPixels(), _onBannerHeightChanged,
                 "banner height");
    });
}

void AdsMediationController::OnAdmobBannerLoadFailed() {
    OnMainThread([this] {
        AdTrace::Emit(Format::Banner, Action::LoadFailed, {.network = _admobMediation->AdPlatform()});
        FallbackAdmobBannerToMediation();
    });
}

void AdsMediationController::FallbackAdmobBannerToMediation() {
    // Whether AdMob serves at all ("collapsible_banner_enabled") is not asked:
    // an AdMob banner of earlier in the run still hands over.
    if (!Data::QVNData::CollapsibelBannerFallbackEnabled() || !IsInternetReachable()) return;
    // The failed banner is destroyed before LevelPlay's is shown, so the two networks never hold
    // the place together.
    _admobMediation->DestroyBanner();
    _bannerMediation = adsMediation.get();
    if (_isBannerShowing) adsMediation->ShowBanner(_lastBannerPosition);
}

// MREC stack ---------------------------------------------------------------------------

void AdsMediationController::PushMrecAppearance(Owner owner, BannerPosition position, bool show, bool shouldShow) {
    _shouldShowMrec = shouldShow;
    WatchOwner(owner);
    // The last argument is the collapsible choice, which has no meaning for an MREC.
    _mrecAppearances.emplace_back(owner, position, show, false);
    ApplyMrecAppearance();
}

void AdsMediationController::PushMrecAppearance(Owner owner, glm::ivec2 customPosition, bool show, bool shouldShow) {
    _shouldShowMrec = shouldShow;
    WatchOwner(owner);
    _mrecAppearances.emplace_back(owner, customPosition, show, false);
    ApplyMrecAppearance();
}

void AdsMediationController::PopMrecAppearance(Owner owner, bool shouldShow) {
    _shouldShowMrec = shouldShow;
    RemoveTopmostOf(_mrecAppearances, owner);
    ApplyMrecAppearance();
}

void AdsMediationController::ClearMrecAppearance() {
    _mrecAppearances.clear();
    ApplyMrecAppearance();
}

void AdsMediationController::ApplyMrecAppearance() {
    if (!_mrecAppearances.empty() && _mrecAppearances.back().isShown && _shouldShowMrec) {
        const BannerAppearance& top = _mrecAppearances.back();
        // A custom entry carries its place as coordinates, so it needs the other overload; the
        // enum value Custom alone says nothing about where.
        if (top.position == BannerPosition::Custom)
            ShowMrec(top.CustomPosition());
        else
            ShowMrec(top.position);
    } else {
        HideMrec();
    }
}

void AdsMediationController::ShowMrec(BannerPosition position) {
    AdTrace::Emit(Format::Mrec, Action::Show, {.network = _admobMediation->AdPlatform()});
    // A direct call leaves no record here, so the next push, pop or clear applies the stack over
    // it; with an empty stack that hides this MREC.
    _admobMediation->ShowMrec(position);
}

void AdsMediationController::ShowMrec(glm::ivec2 customPosition) {
    AdTrace::Emit(Format::Mrec, Action::Show, {.network = _admobMediation->AdPlatform()});
    _admobMediation->ShowMrec(customPosition.x, customPosition.y);
}

void AdsMediationController::HideMrec() { _admobMediation->HideMrec(); }

void AdsMediationController::OnAdmobMrecLoaded() {
    OnMainThread([this] {
        AdTrace::Emit(Format::Mrec, Action::Loaded, {.network = _admobMediation->AdPlatform()});
        // The width is stored before the height is taken, so a listener woken by the height event
        // already reads the new width.
        const float width = _admobMediation->MrecWidthInPixels();
        if (std::isnan(width) || width < 0)
            engine::Log::Warningf("AdsMediationController: an MREC width of {} px from the network is ignored", width);
        else
            _mrecWidthInPixels = width;  // no event of its own: it changes with the height
        TakeSize(_mrecHeightInPixels, _admobMediation->MrecHeightInPixels(), _onMrecHeightChanged, "MREC height");
    });
}

// Native-overlay stack ---------------------------------------------------------------------

void AdsMediationController::PushNativeOverlayAppearance(Owner owner, BannerPosition position, NativeOverlaySize size,
                                                         glm::vec4 ctaBackgroundColor, glm::vec4 ctaTextColor,
                                                         bool show) {
    WatchOwner(owner);
    // There is no shouldShow flag for overlays: the top entry's own show value decides alone.
    _nativeOverlayAppearances.emplace_back(owner, position, size, ctaBackgroundColor, ctaTextColor, show);
    ApplyNativeOverlayAppearance();
}

void AdsMediationController::PopNativeOverlayAppearance(Owner owner) {
    RemoveTopmostOf(_nativeOverlayAppearances, owner);
    ApplyNativeOverlayAppearance();
}

void AdsMediationController::ApplyNativeOverlayAppearance() {
    auto* overlay = dynamic_cast<INativeOverlayMediation*>(_admobMediation.get());
    if (!overlay) return;  // an adapter without overlays (a test's or a host's): nothing to show or hide
    if (!_nativeOverlayAppearances.empty() && _nativeOverlayAppearances.back().isShown) {
        const BannerAppearance& top = _nativeOverlayAppearances.back();
        AdTrace::Emit(Format::NativeOverlay, Action::Show, {.network = _admobMediation->AdPlatform()});
        overlay->ShowNativeOverlay(top.position, top.size, top.ctaBackgroundColor, top.ctaTextColor);
    } else {
        overlay->HideNativeOverlay();
    }
}

void AdsMediationController::OnAdmobNativeOverlayRendered() {
    OnMainThread([this] {
        auto* overlay = dynamic_cast<INativeOverlayMediation*>(_admobMediation.get());
        if (!overlay) return;
        // The cast is repeated because the overlay interface is separate from the adapter's base
        // type.
        TakeSize(_nativeOverlayHeightInPixels, overlay->NativeOverlayHeightInPixels(), _onNativeOverlayHeightChanged,
                 "native overlay height");
    });
}

// Published sizes ------------------------------------------------------------------------------

void AdsMediationController::TakeSize(float& stored, float reported, engine::CallbackList<>& changed,
                                      std::string_view what) {
    // NaN needs its own test: it compares false with 0, and it never equals the stored value, so
    // it would raise the event on every report.
    if (std::isnan(reported) || reported < 0) {
        engine::Log::Warningf("AdsMediationController: a {} of {} px from the network is ignored", what, reported);
        return;
    }
    // Networks may report the same size with every load; 150 after 150 stays quiet, and so does a
    // first report of 0, the starting value.
    if (reported == stored) return;
    // Stored before the event, so listeners that ask the controller for the size get the new one.
    stored = reported;
    changed.Invoke();
}

}  // namespace QuorvaneFoundation::Ads
