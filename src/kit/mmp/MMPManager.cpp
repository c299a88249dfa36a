/*
 * Builds the manager on first use, starts Adjust from the settings, and leaves a routine polling
 * until the Adjust id can be passed to Firebase. Answers from the service are moved to the main
 * thread before a caller's callback runs. The hand-over is tied to a generation number and not to
 * the manager object, so ResetInstance can delete the manager while the routine is still waiting.
 */
#include "kit/mmp/MMPManager.h"

#include <cstdint>

#include "engine/Device.h"
#include "kit/common/KitClock.h"
#include "kit/common/QVNMainThreadDispatcher.h"
#include "kit/config/QuorvaneAppSettingsLoader.h"
#include "kit/firebase/FirebaseManager.h"
#include "platform/adjust/Adjust.h"

namespace QuorvaneFoundation::MMP {

using platform::adjust::Adjust;

std::mutex MMPManager::s_lockObj;
std::unique_ptr<MMPManager> MMPManager::s_instance;
std::atomic<MMPManager*> MMPManager::s_instancePointer{nullptr};
std::atomic<std::uint64_t> MMPManager::s_generation{0};
// Static because IsPollDue, the wait condition, is a plain function with no routine state to read.
std::int64_t MMPManager::s_nextPollUnixMs = 0;

namespace {

// Runs `action` on the main thread; dropped when no dispatcher is left (the
// kit is being torn down).
void OnMainThread(std::function<void()> action) {
    if (auto* dispatcher = Common::QVNMainThreadDispatcher::TryGetInstance()) dispatcher->Enqueue(std::move(action));
}

}  // namespace

MMPManager& MMPManager::Instance() {
    // Acquire pairs with the release store below: a thread that sees the pointer also sees the
    // finished manager.
    MMPManager* manager = s_instancePointer.load(std::memory_order_acquire);
    if (!manager) {
        std::lock_guard lock(s_lockObj);
        // Tested again because another thread may have built the manager while this one waited for
        // the lock. The lock already gives the ordering, so relaxed is enough.
        manager = s_instancePointer.load(std::memory_order_relaxed);
        if (!manager) {
            s_instance.reset(new MMPManager());
            manager = s_instance.get();
            s_instancePointer.store(manager, std::memory_order_release);
        }
    }
    return *manager;
}

void MMPManager::ResetInstance() {
    std::lock_guard lock(s_lockObj);
    s_instancePointer.store(nullptr, std::memory_order_release);
    s_instance.reset();
    // A hand-over started earlier carries the old number and ends when it next compares. Setting
    // the poll time to INT64_MIN makes IsPollDue true for whatever the clock reads.
    ++s_generation;
    s_nextPollUnixMs = INT64_MIN;  // a waiting hand-over wakes and ends
}

void MMPManager::Initialize() {
    // The flag belongs to the manager, so a fresh one after ResetInstance starts the service
    // again.
    if (_initialized) return;
    _initialized = true;
    const Config::QuorvaneAppSettings& settings = Config::QuorvaneAppSettingsLoader::AppSettings();
    platform::adjust::AdjustConfig config(settings.AdjustToken(), platform::adjust::AdjustEnvironment::Production,
                                          true);
    config.logLevel = platform::adjust::AdjustLogLevel::Error;
    if (_deferredDeepLinkCallback) {
        config.launchDeferredDeeplink = true;
        // The callback is copied into the delegate, so a late link does not reach into a deleted
        // manager.
        config.deferredDeeplinkDelegate = [callback = _deferredDeepLinkCallback](std::string_view deepLink) {
            // The link is copied to a string because the view may no longer be valid when the
            // queued work runs.
            OnMainThread([callback, link = std::string(deepLink)] { callback(link); });
        };
    }
    config.sendInBackground = true;
    Adjust::Start(config);

    if (auto* dispatcher = Common::QVNMainThreadDispatcher::Instance())
        dispatcher->StartCoroutine(HandOverAdjustId(s_generation.load()));
}

void MMPManager::LogEvent(std::string_view eventName) {
    if (eventName.empty()) return;
    Adjust::TrackEvent(eventName);
}

void MMPManager::GetAdvertisingId(AdvertisingIdCallback callback) {
    if (!callback) return;
    Adjust::GetGoogleAdId([callback = std::move(callback)](std::string id) {
        OnMainThread([callback, id = std::move(id)] { callback(id); });
    });
}

const std::string& MMPManager::AppsFlyerDevKey() const {
    return Config::QuorvaneAppSettingsLoader::AppSettings().AppsFlyerDevKey;
}

const std::string& MMPManager::AppsFlyerAppId() const { return engine::Device::facts().packageIdentifier; }

// A poll at 1000 ms sets the next time to 1200, so this turns true from 1200 on.
bool MMPManager::IsPollDue() { return Common::KitClock::UnixMilliseconds() >= s_nextPollUnixMs; }

engine::Routine MMPManager::HandOverAdjustId(std::uint64_t generation) {
    for (;;) {
        // Checked before the id is read on each pass, so a hand-over from before a reset cannot
        // set the user id.
        if (s_generation.load() != generation) co_return;
        // Empty until assigned, so asking allocates nothing.
        std::string adid = Adjust::GetAdid();
        if (!adid.empty()) {
            Firebase::FirebaseManager::Instance().SetFirebaseUserId(adid);
            co_return;
        }
        s_nextPollUnixMs = Common::KitClock::UnixMilliseconds() + kAdidPollIntervalMs;
        co_await engine::WaitUntil(&MMPManager::IsPollDue);
    }
}

}  // namespace QuorvaneFoundation::MMP
