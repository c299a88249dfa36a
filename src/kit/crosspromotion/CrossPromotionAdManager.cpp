#include "kit/crosspromotion/CrossPromotionAdManager.h"

#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/Device.h"
#include "engine/JsonFile.h"
#include "engine/Random.h"
#include "engine/WebRequest.h"
#include "kit/common/QDebug.h"
#include "kit/common/QVNMainThreadDispatcher.h"
#include "kit/config/QuorvaneAppSettingsLoader.h"
#include "kit/crosspromotion/AdActionRequestBody.h"
#include "kit/crosspromotion/QVNAdList.h"
#include "kit/network/RestClient.h"
#include "platform/adjust/Adjust.h"

namespace QuorvaneFoundation::CrossPromotion {
namespace {

using Common::QDebug;
using Network::RestClient;

std::optional<std::string> ReadFile(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return std::move(text).str();
}

std::string BaseUrl() {
    std::string base = Config::QuorvaneAppSettingsLoader::AppSettings().crossPromotionBaseUrl;
    while (!base.empty() && base.back() == '/') base.pop_back();
    return base;
}

}  // namespace

CrossPromotionAdManager& CrossPromotionAdManager::Instance() {
    CrossPromotionAdManager* instance = s_instance.load(std::memory_order_acquire);
    if (!instance) {
        std::lock_guard lock(s_lock);
        instance = s_instance.load(std::memory_order_relaxed);
        if (!instance) {
            instance = new CrossPromotionAdManager();
            s_instance.store(instance, std::memory_order_release);
        }
    }
    return *instance;
}

void CrossPromotionAdManager::ResetInstance() {
    std::lock_guard lock(s_lock);
    delete s_instance.exchange(nullptr);
}

CrossPromotionAdManager::AdvertisingIdSource& CrossPromotionAdManager::AdvertisingIdRequest() {
    static AdvertisingIdSource source;
    return source;
}

void CrossPromotionAdManager::SetAdvertisingIdSource(AdvertisingIdSource source) {
    AdvertisingIdRequest() = std::move(source);
}

namespace {
// The same Adjust request the attribution manager makes; Adjust answers on
// its own thread, the report is built on the main one.
void AskAdjust(CrossPromotionAdManager::AdvertisingIdAnswer answer) {
    platform::adjust::Adjust::GetGoogleAdId([answer = std::move(answer)](std::string id) {
        if (auto* dispatcher = Common::QVNMainThreadDispatcher::TryGetInstance())
            dispatcher->Enqueue([answer, id = std::move(id)] { answer(id); });
    });
}
}  // namespace

std::filesystem::path CrossPromotionAdManager::CacheFilePath() const {
    return engine::Device::facts().persistentDataPath / CACHE_FILE_NAME;
}

std::string CrossPromotionAdManager::AdsUrl() const { return BaseUrl() + ADS_PATH; }
std::string CrossPromotionAdManager::AdActionUrl() const { return BaseUrl() + AD_ACTION_PATH; }

void CrossPromotionAdManager::Initialize() {
    if (_initialized) return;
    _initialized = true;
    LoadAds();
}

void CrossPromotionAdManager::RequestAd(AdCallback callback) {
    if (_ads) {
        PickAd(callback);
        return;
    }
    _pendingAdRequestActions.push_back(callback);
    if (!_adLoading) LoadAds();
}

void CrossPromotionAdManager::RemovePendingListener(AdCallback callback) {
    std::erase(_pendingAdRequestActions, callback);
}

void CrossPromotionAdManager::LoadAds() {
    _adLoading = true;
    RestClient* client = RestClient::Instance();
    if (BaseUrl().empty()) {
        OnAdsFailed("no cross-promotion service address is set");
        return;
    }
    if (!client) {
        QDebug::LogWarning("CrossPromotionAdManager: the kit object is not started; the advert list cannot be asked for");
        OnAdsFailed("no RestClient");
        return;
    }
    // The manager lives for the whole run, so the callbacks may hold it.
    client->Get(
        AdsUrl(), [this](const std::string& body) { OnAdsDownloaded(body); },
        [this](const std::string& error) { OnAdsFailed(error); });
}

void CrossPromotionAdManager::OnAdsDownloaded(const std::string& body) {
    if (UseList(body, "the downloaded advert list")) {
        // The body as it came, so the disk copy reads back the same list.
        if (!engine::JsonFile::WriteText(CacheFilePath(), body))
            QDebug::LogWarning("CrossPromotionAdManager: the advert list could not be kept on disk");
        ServePending();
        _adLoading = false;
        return;
    }
    // A bad document is treated as a failed download: the disk copy (if any
    // is good) serves, and the bad text is never written over it.
    OnAdsFailed("bad advert list");
}

void CrossPromotionAdManager::OnAdsFailed(const std::string& error) {
    (void)error;  // a failed download is expected offline; it is not logged
    if (std::optional<std::string> copy = ReadFile(CacheFilePath())) {
        if (UseList(*copy, CacheFilePath().string())) ServePending();
    }
    _adLoading = false;
}

bool CrossPromotionAdManager::UseList(std::string_view text, std::string_view origin) {
    std::string why;
    std::optional<std::vector<QVNAd>> ads = QVNAdList::Parse(text, &why);
    if (!ads) {
        QDebug::LogWarning(fmt::format("CrossPromotionAdManager: {} is not a list of adverts ({}); ignored", origin, why));
        return false;
    }
    _ads = std::move(ads);
    return true;
}

void CrossPromotionAdManager::ServePending() {
    // A callback may ask again (and be served at once, since a list is now
    // held); taking the list first keeps that from touching this loop.
    std::vector<AdCallback> waiting = std::move(_pendingAdRequestActions);
    _pendingAdRequestActions.clear();
    for (const AdCallback& callback : waiting) PickAd(callback);
}

void CrossPromotionAdManager::PickAd(const AdCallback& callback) const {
    if (!_ads || _ads->empty()) return;
    const int index = engine::Random::Range(0, static_cast<int>(_ads->size()));
    callback((*_ads)[static_cast<std::size_t>(index)]);
}

void CrossPromotionAdManager::ReportImpression(const QVNAd& ad, std::string_view placement) {
    Report(ad, "impression", placement);
}

void CrossPromotionAdManager::ReportClick(const QVNAd& ad, std::string_view placement) {
    Report(ad, "click", placement);
}

void CrossPromotionAdManager::Report(const QVNAd& ad, std::string_view type, std::string_view placement) {
    // The dispatcher carries Adjust's answer back; make sure it exists while
    // we are on the main thread.
    Common::QVNMainThreadDispatcher::Instance();
    const AdvertisingIdSource request = AdvertisingIdRequest() ? AdvertisingIdRequest() : AskAdjust;
    request([adId = ad.id, type = std::string(type), placement = std::string(placement),
             url = AdActionUrl()](const std::string& advertisingId) {
        const engine::DeviceFacts& device = engine::Device::facts();
        AdActionRequestBody body{adId,           type, advertisingId, device.operatingSystem, device.appVersion,
                                 device.deviceModel, placement};
        RestClient* client = RestClient::Instance();
        if (!client) return;
        // Report failures are not the player's concern; nothing is done with either answer.
        client->Post(url, body.ToJson(), {}, {});
    });
}

std::string CrossPromotionAdManager::GetContextTrackingUrl(const QVNAd& ad, std::string_view placement) const {
    const std::string context =
        std::to_string(ad.id) + ";" + engine::Device::facts().packageIdentifier + ";" + std::string(placement);
    return ad.trackingUrl + "&adgroup=" + engine::WebRequest::EscapeURL(context);
}

}  // namespace QuorvaneFoundation::CrossPromotion
