#include "platform/admob/BannerView.h"

#include <algorithm>
#include <utility>

#include "engine/Input.h"
#include "engine/Log.h"
#include "platform/admob/AdPlaceholders.h"
#include "platform/admob/CallHandler.h"
#include "platform/admob/DeviceScale.h"
#include "platform/admob/StandInSettings.h"

namespace platform::admob {
namespace {

struct Registry {
    std::mutex mutex;
    std::vector<std::weak_ptr<BannerView>> views;
};

Registry& Views() {
    static Registry registry;
    return registry;
}

// A size the screen can hold: 0 becomes the standard banner, anything
// larger than the screen is cut to it. One warning when it was changed.
AdSize WithinScreen(AdSize size) {
    const float scale = DeviceScale();
    const int maxWidth = static_cast<int>(engine::Screen::width() / scale);
    const int maxHeight = static_cast<int>(engine::Screen::height() / scale);
    AdSize fitted = size;
    if (size.Width <= 0 || size.Height <= 0) fitted = AdSize::Banner();
    fitted.Width = std::min(fitted.Width, maxWidth);
    fitted.Height = std::min(fitted.Height, maxHeight);
    if (!(fitted == size)) {
        engine::Log::Warningf("admob stand-in: a banner of {} x {} dp does not fit a {} x {} dp screen; using {} x {}",
                              size.Width, size.Height, maxWidth, maxHeight, fitted.Width, fitted.Height);
    }
    return fitted;
}

AdFormat FormatOf(const BannerView& view) { return view.IsMediumRectangle() ? AdFormat::Mrec : AdFormat::Banner; }

}  // namespace

BannerView::BannerView(std::string adUnitId, AdSize size, AdPosition position, std::optional<glm::ivec2> custom)
    : adUnitId_(std::move(adUnitId)), size_(WithinScreen(size)), position_(position), custom_(custom) {}

std::shared_ptr<BannerView> BannerView::Create(std::string adUnitId, AdSize size, AdPosition position) {
    return Register(std::make_shared<BannerView>(std::move(adUnitId), size, position, std::nullopt));
}

std::shared_ptr<BannerView> BannerView::Create(std::string adUnitId, AdSize size, int x, int y) {
    return Register(std::make_shared<BannerView>(std::move(adUnitId), size, AdPosition::Top, glm::ivec2(x, y)));
}

std::shared_ptr<BannerView> BannerView::Register(std::shared_ptr<BannerView> view) {
    AdPlaceholders::Ensure();
    std::lock_guard lock(Views().mutex);
    auto& views = Views().views;
    views.erase(std::remove_if(views.begin(), views.end(),
                               [](const std::weak_ptr<BannerView>& v) {
                                   auto live = v.lock();
                                   return !live || live->destroyed_;
                               }),
                views.end());
    views.push_back(view);
    return view;
}

std::vector<std::shared_ptr<BannerView>> BannerView::LiveViews() {
    std::vector<std::shared_ptr<BannerView>> live;
    LiveViews(live);
    return live;
}

void BannerView::LiveViews(std::vector<std::shared_ptr<BannerView>>& out) {
    out.clear();
    std::lock_guard lock(Views().mutex);
    for (const auto& v : Views().views) {
        if (auto view = v.lock(); view && !view->destroyed_) out.push_back(std::move(view));
    }
}

void BannerView::Post(double delay, std::function<void(BannerView&)> work) {
    StandInSettings::PostAnswer(delay, [self = shared_from_this(), work = std::move(work)] {
        if (!self->destroyed_) work(*self);
    });
}

void BannerView::LoadAd(const AdRequest& request) {
    if (destroyed_) return;
    requests_.push_back(request);
    const int generation = ++loadGeneration_;
    const StandInSettings settings = StandInSettings::Current();
    if (adUnitId_.empty()) {
        Post(0.0, [generation](BannerView& view) {
            if (generation != view.loadGeneration_) return;
            CallHandler(view.OnBannerAdLoadFailed, AdError{AdError::kInvalidRequest, "empty ad unit id"});
        });
        return;
    }
    using Outcome = StandInSettings::Outcome;
    const Outcome outcome = StandInSettings::NextLoadOutcome(FormatOf(*this));
    const bool collapsible = request.HasExtra("collapsible");
    const double latency = outcome == Outcome::Timeout ? settings.timeoutLatency : settings.loadLatency;
    Post(latency, [generation, outcome, collapsible](BannerView& view) {
        if (generation != view.loadGeneration_) return;
        if (outcome == Outcome::NoFill || outcome == Outcome::Timeout) {
            const AdError error = outcome == Outcome::NoFill ? AdError{AdError::kNoFill, "no fill"}
                                                             : AdError{AdError::kNetworkError, "request timed out"};
            CallHandler(view.OnBannerAdLoadFailed, error);
            return;
        }
        view.loaded_ = true;
        view.expanded_ = collapsible;
        view.impressionDue_ = true;
        CallHandler(view.OnBannerAdLoaded);
        if (view.visible_) view.RecordImpressionSoon();
    });
}

void BannerView::RecordImpressionSoon() {
    const StandInSettings settings = StandInSettings::Current();
    const AdValue paid{settings.For(FormatOf(*this)).paidMicros, settings.currency};
    const int generation = loadGeneration_;
    Post(settings.impressionLatency, [paid, generation](BannerView& view) {
        if (generation != view.loadGeneration_ || !view.visible_ || !view.impressionDue_) return;
        view.impressionDue_ = false;
        CallHandler(view.OnAdImpressionRecorded);
        CallHandler(view.OnAdPaid, paid);
    });
}

void BannerView::Show() {
    if (destroyed_) return;
    const bool wasVisible = visible_;
    visible_ = true;
    if (!wasVisible && loaded_ && impressionDue_) RecordImpressionSoon();
}

void BannerView::Hide() { visible_ = false; }

void BannerView::Destroy() {
    destroyed_ = true;
    visible_ = false;
    loaded_ = false;
}

float BannerView::GetHeightInPixels() const { return static_cast<float>(size_.Height) * DeviceScale(); }

float BannerView::GetWidthInPixels() const { return static_cast<float>(size_.Width) * DeviceScale(); }

}  // namespace platform::admob
