// The AdMob adapter's native overlay: rendered once per set of parameters,
// reloaded at a show once its refresh interval has passed.
#include <cstdlib>

#include "engine/Log.h"
#include "kit/ads/AdmobAdsMediation.h"
#include "kit/ads/FirebaseAdsRevenueLogger.h"
#include "kit/common/KitClock.h"
#include "kit/config/QuorvaneAppSettingsLoader.h"
#include "kit/data/QVNData.h"
#include "platform/admob/AdPosition.h"
#include "platform/admob/AdRequest.h"
#include "platform/admob/AdValue.h"
#include "platform/admob/NativeAdOptions.h"
#include "platform/admob/NativeOverlayAd.h"
#include "platform/admob/NativeTemplateStyle.h"

namespace QuorvaneFoundation::Ads {

namespace admob = platform::admob;

namespace {

// Colours are the same when the sum of the squared component differences is
// below 1e-10.
bool SameColor(const glm::vec4& a, const glm::vec4& b) {
    // Off by 0.000005 in a single component, the sum is 2.5e-11 and the colours count as the same;
    // off by 0.00002 it is 4e-10 and they differ. Rounding noise thus forces no new render.
    const glm::vec4 d = a - b;
    return d.r * d.r + d.g * d.g + d.b * d.b + d.a * d.a < 1e-10f;
}

}  // namespace

// An advert already rendered with these parameters is shown again, one held but rendered otherwise
// or not at all is rendered anew, and with none held the parameters are kept while a load runs.
void AdmobAdsMediation::ShowNativeOverlay(BannerPosition position, NativeOverlaySize size,
                                          glm::vec4 ctaBackgroundColor, glm::vec4 ctaTextColor) {
    // Checked before any member is touched, so a refused size leaves the current overlay and its
    // stored parameters as they were.
    if (size != NativeOverlaySize::Small && size != NativeOverlaySize::Medium) {
        engine::Log::Warningf("AdMob: there is no native overlay template for size {}; nothing is loaded",
                              static_cast<int>(size));
        return;
    }
    const std::int64_t now = Common::KitClock::UnixSeconds();
    // Age counts only for an overlay that has been rendered. The absolute difference makes a clock
    // set back by more than the interval count as expired too.
    if (_nativeOverlayAd && _isNativeOverlayRendered &&
        std::llabs(now - _nativeOverlayLastLoadedTimestamp) > Data::QVNData::NativeOverlayRefreshInterval()) {
        _nativeOverlayAd->Destroy();
        _nativeOverlayAd.reset();
        _isNativeOverlayRendered = false;
    }
    if (_nativeOverlayAd) {
        const bool same = _isNativeOverlayRendered && position == _currentNativeOverlayPosition &&
                          size == _currentNativeOverlaySize &&
                          SameColor(ctaBackgroundColor, _currentNativeOverlayCtaBackgroundColor) &&
                          SameColor(ctaTextColor, _currentNativeOverlayCtaTextColor);
        if (same) _nativeOverlayAd->Show();
        else RenderNativeOverlay(position, size, ctaBackgroundColor, ctaTextColor);
        return;
    }
    // Kept for the load callback, which renders from these members: if two shows come during one
    // load, the parameters of the later one win.
    _currentNativeOverlayPosition = position;
    _currentNativeOverlaySize = size;
    _currentNativeOverlayCtaBackgroundColor = ctaBackgroundColor;
    _currentNativeOverlayCtaTextColor = ctaTextColor;
    _isNativeOverlayShowing = true;
    if (!_isNativeOverlayLoading) {
        _isNativeOverlayLoading = true;
        LoadNativeOverlay();
    }
}

void AdmobAdsMediation::LoadNativeOverlay() {
    const admob::NativeAdOptions options{admob::MediaAspectRatio::Landscape, admob::AdChoicesPlacement::TopRight};
    std::weak_ptr<bool> alive = alive_;
    admob::NativeOverlayAd::Load(
        Config::QuorvaneAppSettingsLoader::AppSettings().AdmobNativeOverlayAdUnitId(), admob::AdRequest{}, options,
        [this, alive](std::shared_ptr<admob::NativeOverlayAd> ad, std::optional<admob::AdError> error) {
            // Must come before any use of this: the answer can arrive after the adapter is gone.
            if (alive.expired()) return;
            // Cleared ahead of the failure return; were it left set, ShowNativeOverlay would never
            // start another load.
            _isNativeOverlayLoading = false;
            // A failed load is dropped: the next show tries again.
            if (!ad || error) return;
            _nativeOverlayAd = ad;
            // An overlay's revenue goes to attribution only.
            ad->OnAdPaid = [](const admob::AdValue& value) {
                FirebaseAdsRevenueLogger::LogAdmobPaidEvent(AdTrace::Format::NativeOverlay, value.Value,
                                                            value.CurrencyCode, "");
            };
            ad->OnAdImpressionRecorded = [this] { LogNativeOverlayShowSuccess(); };
            _nativeOverlayLastLoadedTimestamp = Common::KitClock::UnixSeconds();
            // A hide during the load has cleared this flag: the advert is then kept unrendered,
            // and the next ShowNativeOverlay renders it with the parameters given there.
            if (_isNativeOverlayShowing) {
                RenderNativeOverlay(_currentNativeOverlayPosition, _currentNativeOverlaySize,
                                    _currentNativeOverlayCtaBackgroundColor, _currentNativeOverlayCtaTextColor);
            } else {
                _isNativeOverlayRendered = false;
            }
        });
}

void AdmobAdsMediation::RenderNativeOverlay(BannerPosition position, NativeOverlaySize size,
                                            glm::vec4 ctaBackgroundColor, glm::vec4 ctaTextColor) {
    if (!_nativeOverlayAd) return;
    admob::NativeTemplateStyle style;
    style.TemplateId = std::string(NativeOverlayTemplateName(size));
    style.MainBackgroundColor = {1, 1, 1, 1};
    style.CallToActionText.BackgroundColor = ctaBackgroundColor;
    style.CallToActionText.TextColor = ctaTextColor;
    style.CallToActionText.FontSize = size == NativeOverlaySize::Medium ? 19 : 16;
    style.CallToActionText.Bold = true;
    _nativeOverlayAd->RenderTemplate(style, ConvertPosition(position));
    // Stored here too, since a new render of a held advert skips the load path that also sets
    // them; ShowNativeOverlay compares the next request with them.
    _currentNativeOverlayPosition = position;
    _currentNativeOverlaySize = size;
    _currentNativeOverlayCtaBackgroundColor = ctaBackgroundColor;
    _currentNativeOverlayCtaTextColor = ctaTextColor;
    _isNativeOverlayRendered = true;
    // Read after rendering and before the event, so a listener that asks for the height gets that
    // of the new template.
    _nativeOverlayHeightInPixels = _nativeOverlayAd->GetTemplateHeightInPixels();
    InvokeEvent(_onNativeOverlayRendered);
}

// Keeps the advert, so a later show within the refresh interval needs no load; clearing the flag
// also stops a load in flight from rendering.
void AdmobAdsMediation::HideNativeOverlay() {
    if (_nativeOverlayAd) _nativeOverlayAd->Hide();
    _isNativeOverlayShowing = false;
}

}  // namespace QuorvaneFoundation::Ads
