#pragma once
// The kit's link to the attribution service: starts it with the settings
// asset's app token, counts the kit's advert events by their tokens, asks for
// the device's advertising id, and, once the service has assigned the device
// its Adjust id, makes that id the Firebase user id so both services can be
// joined per user.
//
// The hand-over polls every 200 ms of the kit clock until the id is known,
// for the rest of the run if need be (offline on a first launch). It is a
// routine on the main-thread dispatcher, so it resumes on the main thread,
// and a poll allocates nothing.
//
// Main thread, except Instance and LogEvent (any thread).

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "engine/Routine.h"

namespace QuorvaneFoundation::MMP {

class MMPManager {
public:
    using DeepLinkCallback = std::function<void(std::string deepLink)>;
    using AdvertisingIdCallback = std::function<void(std::string advertisingId)>;

    static constexpr std::int64_t kAdidPollIntervalMs = 200;

    static MMPManager& Instance();
    // Drops the manager (and stops its hand-over) so the next Instance builds
    // a fresh one. For tests and for a host that restarts the kit.
    static void ResetInstance();

    MMPManager(const MMPManager&) = delete;
    MMPManager& operator=(const MMPManager&) = delete;

    // Starts attribution once per run; later calls are ignored.
    void Initialize();
    // Counts the event whose token is `eventName`; an empty token (a format
    // the settings give no token) does nothing, without a message.
    void LogEvent(std::string_view eventName);
    // `callback` gets the Google advertising id on the main thread once the
    // service knows it.
    void GetAdvertisingId(AdvertisingIdCallback callback);

    // Takes effect only when set before Initialize; the link arrives on the
    // main thread.
    void SetDeferredDeepLinkCallback(DeepLinkCallback callback) { _deferredDeepLinkCallback = std::move(callback); }

    const std::string& AppsFlyerDevKey() const;
    const std::string& AppsFlyerAppId() const;
    std::int64_t AttRequestedTimestamp() const { return _attRequestedTimestamp; }
    bool AttRequesting() const { return _attRequesting; }

private:
    MMPManager() = default;

    // Static, so a hand-over outliving its manager (ResetInstance, or a
    // dispatcher from an earlier scene) touches nothing of it: it ends at
    // its next poll when the generation has moved on.
    static engine::Routine HandOverAdjustId(std::uint64_t generation);
    static bool IsPollDue();

    DeepLinkCallback _deferredDeepLinkCallback;
    std::int64_t _attRequestedTimestamp = 0;
    bool _attRequesting = false;
    bool _initialized = false;

    static std::mutex s_lockObj;
    static std::unique_ptr<MMPManager> s_instance;
    static std::atomic<MMPManager*> s_instancePointer;  // the lock-free first test
    static std::atomic<std::uint64_t> s_generation;     // moved on by ResetInstance
    static std::int64_t s_nextPollUnixMs;               // main thread
};

}  // namespace QuorvaneFoundation::MMP
