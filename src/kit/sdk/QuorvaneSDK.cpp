/*
 * Brings the kit up in a fixed order: shared objects and components first, then the cached advert
 * identifiers, then the choice between keeping those and fetching new ones. Both branches end by
 * setting _isRuntimeApiLoaded, at once when the cache is recent and at the end of LoadDynamicData
 * otherwise. The flag is static, so code waiting on it needs no pointer to this object.
 */
#include "kit/sdk/QuorvaneSDK.h"

#include <chrono>

#include "engine/Device.h"
#include "engine/GameObject.h"
#include "kit/ads/AdsMediationController.h"
#include "kit/analytics/BuiltinAnalytics.h"
#include "kit/common/KitClock.h"
#include "kit/common/QDebug.h"
#include "kit/common/QVNMainThreadDispatcher.h"
#include "kit/config/QuorvaneAppSettingUtils.h"
#include "kit/config/QuorvaneAppSettingsLoader.h"
#include "kit/data/QVNData.h"
#include "kit/inappupdate/InAppUpdateController.h"
#include "kit/network/RestClient.h"

namespace QuorvaneFoundation {

using Common::KitClock;
using Common::QDebug;
using Data::QVNData;

void QuorvaneSDK::Awake() {
    Init();
    const Common::DateTime lastSuccess = QVNData::LastSuccessLoadDynamicID();
    const Common::DateTime now = KitClock::Now();
    // Applied before the age check, so the recent and offline paths already have their
    // identifiers.
    Config::QuorvaneAppSettingsLoader::AppSettings().LoadCachedDynamicID();
    // A minimum date is long ago, so a first launch always refreshes.
    const auto sinceLastSuccess = now - lastSuccess;
    // Strictly more than an hour: 60 minutes exactly still uses the cache, 61 refreshes.
    if (sinceLastSuccess > std::chrono::hours(1)) {
        StartCoroutine(LoadDynamicData());
    } else {
        _isRuntimeApiLoaded = true;
        QDebug::LogFormat("QuorvaneSDK: run-time ids loaded {} min ago; using the cached ones",
                          std::chrono::duration_cast<std::chrono::minutes>(sinceLastSuccess).count());
    }
}

void QuorvaneSDK::Init() {
    // Before the adapters can report a first impression.
    Analytics::BuiltinAnalytics::InstallShowSuccessSink();
    _adsMediationController = Ads::AdsMediationController::Instance();
    _mainThreadDispatcher = Common::QVNMainThreadDispatcher::Instance();

    // The minimum date stands for "never opened"; once a real date is stored, later launches skip
    // this block and keep it.
    if (QVNData::FirstOpenDate() == Common::DateTime::MinValue()) {
        QVNData::SetFirstOpenDate(KitClock::UtcNow());
        QVNData::SetIsFirstOpen(true);
        QDebug::Log("QuorvaneSDK: first open recorded");
    }
    gameObject().DontDestroyOnLoad();

    // Looked up first, so a component already on the object, or a second Init, gives no duplicate.
    if (!gameObject().GetComponent<Network::RestClient>()) gameObject().AddComponent<Network::RestClient>();
    if (!gameObject().GetComponent<InAppUpdate::InAppUpdateController>())
        gameObject().AddComponent<InAppUpdate::InAppUpdateController>();
}

engine::Routine QuorvaneSDK::LoadDynamicData() {
    _isRuntimeApiLoaded = false;
    if (engine::Device::facts().internetReachability == engine::NetworkReachability::NotReachable) {
        QDebug::Log("QuorvaneSDK: offline; keeping the cached run-time ids");
        // Set although nothing was fetched, or the advert start-up would wait without end while
        // offline.
        _isRuntimeApiLoaded = true;
        co_return;
    }
    const Config::QuorvaneAppSettings& settings = Config::QuorvaneAppSettingsLoader::AppSettings();
    // The load's outcome is not examined here: the flag is set once it finishes, whether or not
    // new identifiers came.
    co_await Config::QuorvaneAppSettingUtils::LoadAndXorEncodeRuntimeDataCoroutine(
        settings.runtimeUrlAndroid, settings.runtimeCodeAndroid, kRuntimeLoadTimeoutSeconds);
    _isRuntimeApiLoaded = true;
}

}  // namespace QuorvaneFoundation
