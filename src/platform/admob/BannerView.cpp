#include "platform/admob/BannerView.h"

#include <algorithm>
#include <set>
#include <type_traits>
#include <utility>

#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/RecyclingAllocator.h"
#include "platform/admob/AdPlaceholders.h"
#include "platform/admob/CallHandler.h"
#include "platform/admob/DeviceScale.h"
#include "platform/admob/StandInSettings.h"

namespace platform::admob {
namespace {

// Room for the banner, the MREC and the views that replace them, so making
// a view does not grow the list.
constexpr std::size_t kViewRoom = 8;
// A view is loaded once, or a few times in tests.
constexpr std::size_t kRequestsAhead = 2;
// The banner, the MREC and a replacement of each.
constexpr std::size_t kListsAhead = 4;

struct Registry {
    Registry() { views.reserve(kViewRoom); }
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

// The ad unit texts of every view made; a view points at its own, so making
// a view with a unit seen before copies nothing.
const std::string* Interned(std::string_view text) {
    static std::mutex mutex;
    static auto* texts = new std::set<std::string, std::less<>>;  // outlives the views of static storage
    std::lock_guard lock(mutex);
    auto found = texts->find(text);
    if (found == texts->end()) found = texts->emplace(text).first;
    return &*found;
}

// Request lists of ended views, emptied, for the next views to fill.
struct SpareRequestLists {
    SpareRequestLists() { lists.reserve(kViewRoom); }
    std::mutex mutex;
    std::vector<std::vector<AdRequest>> lists;
};
SpareRequestLists& SpareRequests() {
    static auto* spares = new SpareRequestLists;
    return *spares;
}

}  // namespace

BannerView::BannerView(std::string_view adUnitId, AdSize size, AdPosition position, std::optional<glm::ivec2> custom)
    : adUnitId_(Interned(adUnitId)), size_(WithinScreen(size)), position_(position), custom_(custom) {
    SpareRequestLists& spares = SpareRequests();
    std::lock_guard lock(spares.mutex);
    if (spares.lists.empty()) {
        // A few lists ahead, as for the views' blocks: the next views, made
        // while this one is still held, take them.
        for (std::size_t i = 1; i < kListsAhead; ++i) spares.lists.emplace_back().reserve(kRequestsAhead);
        requests_.reserve(kRequestsAhead);
        return;
    }
    requests_ = std::move(spares.lists.back());
    spares.lists.pop_back();
}

BannerView::~BannerView() {
    if (requests_.capacity() == 0) return;
    requests_.clear();
    SpareRequestLists& spares = SpareRequests();
    std::lock_guard lock(spares.mutex);
    try {
        spares.lists.push_back(std::move(requests_));
    } catch (const std::bad_alloc&) {
        // Not kept: the list is freed with the view.
    }
}

void BannerView::KnowAdUnit(std::string_view adUnitId) { Interned(adUnitId); }

std::shared_ptr<BannerView> BannerView::Create(std::string_view adUnitId, AdSize size, AdPosition position) {
    return Register(
        std::allocate_shared<BannerView>(engine::RecyclingAllocator<BannerView>{}, adUnitId, size, position, std::nullopt));
}

std::shared_ptr<BannerView> BannerView::Create(std::string_view adUnitId, AdSize size, int x, int y) {
    return Register(std::allocate_shared<BannerView>(engine::RecyclingAllocator<BannerView>{}, adUnitId, size,
                                                     AdPosition::Top, glm::ivec2(x, y)));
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

template <typename Work>
void BannerView::Post(double delay, Work work) {
    // One closure of the view and the answer's few values: it fits the
    // back end's inline storage, so an answer queues without allocating.
    auto answer = [self = shared_from_this(), work = std::move(work)] {
        if (!self->destroyed_) work(*self);
    };
    static_assert(sizeof(answer) <= 64 && std::is_nothrow_move_constructible_v<decltype(answer)>,
                  "a view's answer should fit the back end's inline storage");
    StandInSettings::PostAnswer(delay, std::move(answer));
}

void BannerView::LoadAd(const AdRequest& request) {
    if (destroyed_) return;
    requests_.push_back(request);
    const int generation = ++loadGeneration_;
    const StandInSettings settings = StandInSettings::Current();
    if (adUnitId_->empty()) {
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
    AdValue paid{settings.For(FormatOf(*this)).paidMicros, settings.currency};
    const int generation = loadGeneration_;
    Post(settings.impressionLatency, [paid = std::move(paid), generation](BannerView& view) {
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
