#pragma once
// The kit's one gateway to Firebase: analytics, remote configuration,
// messaging and crash reporting.
//
// The services start asynchronously. Until the dependency check answers
// "available", analytics calls are queued (without limit) and replayed in
// order, events before properties; until the in-app defaults have been
// handed to the remote-configuration service, reads answer from the in-app
// default table. After that every read goes to the service.
//
// Main thread, except Instance (any thread) and the fetch-completed
// subscription (any thread). Service answers come back through the
// main-thread dispatcher; the one that only marks the service ready runs on
// the services' thread.

#include <atomic>
#include <cstdint>
#include <deque>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/CallbackList.h"
#include "kit/firebase/FirebaseEvent.h"
#include "kit/firebase/FirebaseProperty.h"
#include "platform/firebase/DependencyStatus.h"
#include "platform/firebase/FirebaseRemoteConfig.h"

namespace QuorvaneFoundation::Firebase {

using RemoteConfigValue = platform::firebase::FirebaseRemoteConfig::DefaultValue;
// Ordered: the service receives the keys in the order they were added.
using RemoteConfigDefaults = platform::firebase::FirebaseRemoteConfig::Defaults;

class FirebaseManager : public std::enable_shared_from_this<FirebaseManager> {
public:
    using FetchCompletedCallback = engine::Delegate<void(bool)>;

    static FirebaseManager& Instance();
    // Drops the manager so the next Instance builds a fresh one. Answers
    // still on their way to the old manager are dropped. For tests and for a
    // host that restarts the kit; references to the old manager dangle.
    static void ResetInstance();

    FirebaseManager(const FirebaseManager&) = delete;
    FirebaseManager& operator=(const FirebaseManager&) = delete;

    void Initialize(bool initializeFirebaseMessaging);
    void InitializeFirebaseMessaging();
    void InitializeFirebaseRemoteConfig(const RemoteConfigDefaults& defaultValues);
    void FetchRemoteConfig();

    bool GetRCBoolValue(std::string_view key) const;
    std::int64_t GetRCLongValue(std::string_view key) const;
    double GetRCDoubleValue(std::string_view key) const;
    // Empty for a key with no in-app default before the service is ready.
    std::optional<std::string> GetRCStringValue(std::string_view key) const;

    // Sends at once when the services are ready (allocating nothing), else
    // keeps a copy to send then.
    void LogFirebaseEvent(std::string_view eventName, std::span<const AnalyticsParameter> parameters);
    void LogFirebaseEvent(std::string_view eventName, std::initializer_list<AnalyticsParameter> parameters) {
        LogFirebaseEvent(eventName, std::span(parameters.begin(), parameters.size()));
    }
    void SetFirebaseProperty(std::string_view name, std::string_view value);
    void SetFirebaseUserId(std::string_view userId);

    bool IsInitialized() const { return _isInitialized; }
    bool IsRemoteConfigFetched() const { return _isRemoteConfigFetched; }
    bool IsRemoteConfigFetchError() const { return _isRemoteConfigFetchError; }
    bool IsRemoteConfigReady() const { return _isRemoteConfigReady.load(); }
    const RemoteConfigDefaults& DefaultRemoteConfigValues() const { return _defaultRemoteConfigValues; }

    // Told true after a successful fetch and activation, false after a
    // failed fetch.
    void AddOnRemoteConfigFetchCompleted(const FetchCompletedCallback& callback);
    bool RemoveOnRemoteConfigFetchCompleted(const FetchCompletedCallback& callback);

private:
    FirebaseManager();

    void OnDependenciesChecked(platform::firebase::DependencyStatus status, bool initializeMessaging);
    void AttachMessaging();
    void StartRemoteConfig();
    void OnFetchFinished(bool completed);
    void OnActivated();
    void NotifyFetchCompleted(bool success);
    const RemoteConfigValue* FindDefault(std::string_view key) const;

    bool _isInitialized = false;
    bool _pendingInitializeFirebaseMessaging = false;
    bool _firebaseMessagingInitialized = false;
    RemoteConfigDefaults _defaultRemoteConfigValues;
    bool _pendingInitializeFirebaseRemoteConfig = false;
    std::atomic<bool> _isRemoteConfigReady{false};  // set on the services' thread
    bool _isRemoteConfigFetched = false;
    bool _isRemoteConfigFetchError = false;
    std::deque<FirebaseEvent> queuedEvents;
    std::deque<FirebaseProperty> queuedProperties;
    std::string _userId;

    std::mutex fetchCompletedLock_;
    engine::CallbackList<bool> OnRemoteConfigFetchCompleted;

    static std::mutex s_lockObj;
    static std::shared_ptr<FirebaseManager> s_instance;
    static std::atomic<FirebaseManager*> s_instancePointer;  // the lock-free first test
};

}  // namespace QuorvaneFoundation::Firebase
