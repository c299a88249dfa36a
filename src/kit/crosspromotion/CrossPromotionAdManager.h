#pragma once
// House adverts for the maker's other games: downloads the advert list from
// the cross-promotion service (keeping the body on disk for offline runs),
// hands a random advert to whoever asks, and reports impressions and clicks.
//
//   CrossPromotionAdManager::Instance().RequestAd(
//       engine::Delegate<void(const QVNAd&)>(this, &MyPanel::OnAd));
//
// Once a list is held (downloaded, or read from the disk copy after a failed
// download) every request is served from it at once, even an empty list;
// only a failed download with no usable disk copy leaves requests waiting
// for the next one to try again. The disk copy is written through a
// temporary file renamed over the old one, so a process killed while writing
// leaves the previous copy whole. A body that is not a list of adverts is
// ignored with one warning, like a failed download.
//
// Main thread only. The service address comes from the settings asset
// (crossPromotionBaseUrl); an empty one means no download is attempted.

#include <atomic>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Delegate.h"
#include "kit/crosspromotion/QVNAd.h"

namespace QuorvaneFoundation::CrossPromotion {

class CrossPromotionAdManager {
public:
    using AdCallback = engine::Delegate<void(const QVNAd&)>;
    using AdvertisingIdAnswer = std::function<void(const std::string& advertisingId)>;
    // Asks the attribution service for the device's advertising id; answers
    // on the main thread.
    using AdvertisingIdSource = std::function<void(AdvertisingIdAnswer answer)>;

    static constexpr const char* CACHE_FILE_NAME = "cross_promotion_ads.json";
    static constexpr const char* ADS_PATH = "/v1/cross-promotion/ads";
    static constexpr const char* AD_ACTION_PATH = "/v1/cross-promotion/data";

    static CrossPromotionAdManager& Instance();
    // Forgets the held list, the waiting requests and the flags, as a fresh
    // process would; for tests and a host restarting the kit.
    static void ResetInstance();

    // Where the advertising id comes from: by default Adjust's Google
    // advertising id request, its answer handed to the main thread. Tests
    // put their own here; an empty source restores the default.
    static void SetAdvertisingIdSource(AdvertisingIdSource source);

    void Initialize();
    void RequestAd(AdCallback callback);
    void RemovePendingListener(AdCallback callback);
    void ReportImpression(const QVNAd& ad, std::string_view placement);
    void ReportClick(const QVNAd& ad, std::string_view placement);
    std::string GetContextTrackingUrl(const QVNAd& ad, std::string_view placement) const;

    std::filesystem::path CacheFilePath() const;
    std::string AdsUrl() const;
    std::string AdActionUrl() const;

    bool IsLoading() const { return _adLoading; }
    std::size_t PendingCount() const { return _pendingAdRequestActions.size(); }
    // The held list, or none before a download or the disk copy gave one.
    const std::optional<std::vector<QVNAd>>& Ads() const { return _ads; }

private:
    CrossPromotionAdManager() = default;

    void LoadAds();
    void OnAdsDownloaded(const std::string& body);
    void OnAdsFailed(const std::string& error);
    // False, with one warning naming `origin`, when the text is not a list.
    bool UseList(std::string_view text, std::string_view origin);
    void ServePending();
    void PickAd(const AdCallback& callback) const;
    void Report(const QVNAd& ad, std::string_view type, std::string_view placement);

    bool _adLoading = false;
    bool _initialized = false;
    std::vector<AdCallback> _pendingAdRequestActions;
    std::optional<std::vector<QVNAd>> _ads;

    static inline std::mutex s_lock;
    static inline std::atomic<CrossPromotionAdManager*> s_instance{nullptr};
    static AdvertisingIdSource& AdvertisingIdRequest();
};

}  // namespace QuorvaneFoundation::CrossPromotion
