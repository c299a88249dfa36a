#pragma once
// A banner or medium-rectangle view of the simulated AdMob network, at a
// standard position or at a custom (x, y). LoadAd answers after the
// sandbox's latency; a loaded view that is visible records one impression
// (with its paid value) per load. A request with the extra "collapsible"
// ("top" or "bottom") that fills comes up expanded until Collapse.
//
// A size of 0 or one wider or taller than the screen gets one warning and is
// brought within the screen (the standard banner for 0). Views are made
// through Create, so answers that arrive after Destroy are dropped.
// Notifications run on the sandbox's calling thread; handlers are set on the
// main thread while the stand-in worker is idle.

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/admob/AdError.h"
#include "platform/admob/AdPosition.h"
#include "platform/admob/AdRequest.h"
#include "platform/admob/AdSize.h"
#include "platform/admob/AdValue.h"

namespace platform::admob {

class BannerView : public std::enable_shared_from_this<BannerView> {
public:
    // A view per load is the network's way; made again and again, views
    // reuse the blocks, ad unit texts and request lists of ended ones.
    static std::shared_ptr<BannerView> Create(std::string_view adUnitId, AdSize size, AdPosition position);
    static std::shared_ptr<BannerView> Create(std::string_view adUnitId, AdSize size, int x, int y);

    std::function<void()> OnBannerAdLoaded;
    std::function<void(const AdError&)> OnBannerAdLoadFailed;
    std::function<void(const AdValue&)> OnAdPaid;
    std::function<void()> OnAdImpressionRecorded;

    // Keeps `adUnitId`'s text now, so the first view of that unit, made in
    // play, copies nothing.
    static void KnowAdUnit(std::string_view adUnitId);

    void LoadAd(const AdRequest& request);
    void Show();
    void Hide();
    // Removes the view; nothing it had pending reaches its handlers.
    void Destroy();

    float GetHeightInPixels() const;
    float GetWidthInPixels() const;

    // What the front end draws and tests read.
    AdSize Size() const { return size_; }
    AdPosition Position() const { return position_; }
    // Set for a view made at a custom position.
    std::optional<glm::ivec2> CustomPosition() const { return custom_; }
    const std::string& AdUnitId() const { return *adUnitId_; }
    bool IsVisible() const { return visible_; }
    bool IsLoaded() const { return loaded_; }
    bool IsDestroyed() const { return destroyed_; }
    bool IsMediumRectangle() const { return size_ == AdSize::MediumRectangle(); }
    // The requests this view was loaded with, in order.
    const std::vector<AdRequest>& Requests() const { return requests_; }
    // A collapsible banner shows expanded until the player collapses it.
    bool IsExpanded() const { return expanded_; }
    void Collapse() { expanded_ = false; }

    // The views not destroyed, oldest first, for the front end.
    static std::vector<std::shared_ptr<BannerView>> LiveViews();
    // The same into `out`, whose storage is reused: a caller every frame allocates nothing.
    static void LiveViews(std::vector<std::shared_ptr<BannerView>>& out);

    BannerView(std::string_view adUnitId, AdSize size, AdPosition position, std::optional<glm::ivec2> custom);
    ~BannerView();
    BannerView(const BannerView&) = delete;
    BannerView& operator=(const BannerView&) = delete;

private:
    static std::shared_ptr<BannerView> Register(std::shared_ptr<BannerView> view);
    // Runs `work(view)` after `delay` unless the view was destroyed by then.
    template <typename Work>
    void Post(double delay, Work work);
    void RecordImpressionSoon();

    const std::string* adUnitId_;  // interned: a run has only a few
    AdSize size_;
    AdPosition position_;
    std::optional<glm::ivec2> custom_;
    bool visible_ = true;  // a new view shows itself, as the network's do
    bool loaded_ = false;
    bool destroyed_ = false;
    bool expanded_ = false;
    bool impressionDue_ = false;  // this load's impression is still to come
    int loadGeneration_ = 0;      // answers of a replaced load are dropped
    std::vector<AdRequest> requests_;
};

}  // namespace platform::admob
