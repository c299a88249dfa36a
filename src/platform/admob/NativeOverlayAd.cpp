/*
 * Loads simulated native overlays and tracks which one the front end should draw. Load picks an
 * outcome and posts an advert or an error; RenderTemplate then fixes style, position and size,
 * shows the overlay and posts its impression. Show puts the advert in one process-wide slot that
 * Visible reads, so only the latest one shown can be drawn. Hide and Destroy change flags on the
 * advert, and Visible checks them.
 */
#include "platform/admob/NativeOverlayAd.h"

#include <mutex>
#include <utility>

#include "engine/Input.h"
#include "engine/Log.h"
#include "platform/admob/AdPlaceholders.h"
#include "platform/admob/AdSize.h"
#include "platform/admob/CallHandler.h"
#include "platform/admob/StandInSettings.h"

namespace platform::admob {
namespace {

struct VisibleSlot {
    std::mutex mutex;
    // Weak, so a place in the slot does not keep an advert alive once its owners drop it.
    std::weak_ptr<NativeOverlayAd> ad;
};

VisibleSlot& OverlaySlot() {
    static VisibleSlot slot;
    return slot;
}

// Template heights in dp; both span the screen's width.
std::optional<int> TemplateHeightDp(const std::string& templateId) {
    if (templateId == "small") return 100;
    if (templateId == "medium") return 300;
    return std::nullopt;
}

}  // namespace

void NativeOverlayAd::Load(const std::string& adUnitId, const AdRequest& request, const NativeAdOptions& options,
                           LoadCallback onLoaded) {
    (void)request;
    AdPlaceholders::Ensure();
    const StandInSettings settings = StandInSettings::Current();
    auto answer = [onLoaded = std::move(onLoaded)](std::shared_ptr<NativeOverlayAd> ad,
                                                   std::optional<AdError> error) {
        if (onLoaded) onLoaded(std::move(ad), std::move(error));
    };
    // Answered with no delay and before NextLoadOutcome, so an empty id uses up no scripted
    // outcome.
    if (adUnitId.empty()) {
        StandInSettings::PostAnswer(0.0, [answer] { answer(nullptr, AdError{AdError::kInvalidRequest, "empty ad unit id"}); });
        return;
    }
    using Outcome = StandInSettings::Outcome;
    // Drawn at the call, not when the answer runs, so scripted outcomes follow the order of the
    // Load calls.
    const Outcome outcome = StandInSettings::NextLoadOutcome(AdFormat::NativeOverlay);
    const double latency = outcome == Outcome::Timeout ? settings.timeoutLatency : settings.loadLatency;
    StandInSettings::PostAnswer(latency, [answer, outcome, options] {
        if (outcome == Outcome::NoFill) answer(nullptr, AdError{AdError::kNoFill, "no fill"});
        else if (outcome == Outcome::Timeout) answer(nullptr, AdError{AdError::kNetworkError, "request timed out"});
        else answer(std::make_shared<NativeOverlayAd>(options), std::nullopt);
    });
}

void NativeOverlayAd::RenderTemplate(const NativeTemplateStyle& style, AdPosition position) {
    if (destroyed_) return;
    const std::optional<int> height = TemplateHeightDp(style.TemplateId);
    // An unknown template leaves an earlier render as it was, its style, size and count included.
    if (!height) {
        engine::Log::Warningf("admob stand-in: there is no native template \"{}\" (\"small\" or \"medium\"); "
                              "nothing is rendered",
                              style.TemplateId);
        return;
    }
    style_ = style;
    position_ = position;
    heightDp_ = *height;
    widthDp_ = AdSize::FullWidthDp();
    // Must come before Show, which ignores an advert that is not rendered.
    rendered_ = true;
    ++renderCount_;
    Show();
    if (impressionRecorded_) return;
    // Set before posting, so a second render while the answer is pending records no second
    // impression.
    impressionRecorded_ = true;
    const StandInSettings settings = StandInSettings::Current();
    const AdValue paid{settings.For(AdFormat::NativeOverlay).paidMicros, settings.currency};
    // The captured self keeps the advert alive until the answer runs. shared_from_this needs an
    // advert owned by a shared_ptr, as Load makes it.
    StandInSettings::PostAnswer(settings.impressionLatency, [self = shared_from_this(), paid] {
        if (self->destroyed_) return;
        CallHandler(self->OnAdImpressionRecorded);
        CallHandler(self->OnAdPaid, paid);
    });
}

void NativeOverlayAd::Show() {
    if (destroyed_ || !rendered_) return;
    visible_ = true;
    std::lock_guard lock(OverlaySlot().mutex);
    OverlaySlot().ad = weak_from_this();
}

void NativeOverlayAd::Hide() { visible_ = false; }

void NativeOverlayAd::Destroy() {
    destroyed_ = true;
    visible_ = false;
}

// One dp is one pixel at 160 dpi: the "small" height of 100 dp gives 200 pixels at 320 dpi.
float NativeOverlayAd::GetTemplateHeightInPixels() const {
    return static_cast<float>(heightDp_) * engine::Screen::dpi() / 160.0f;
}

float NativeOverlayAd::GetTemplateWidthInPixels() const {
    return static_cast<float>(widthDp_) * engine::Screen::dpi() / 160.0f;
}

std::shared_ptr<NativeOverlayAd> NativeOverlayAd::Visible() {
    std::lock_guard lock(OverlaySlot().mutex);
    auto ad = OverlaySlot().ad.lock();
    return ad && ad->visible_ && !ad->destroyed_ ? ad : nullptr;
}

}  // namespace platform::admob
