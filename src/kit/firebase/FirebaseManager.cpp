/*
 * Starts the Firebase services and stands between the kit and analytics, messaging and remote
 * configuration. Calls made before the dependency check succeeds are kept as queued events, queued
 * properties, a user id and two pending flags, and OnDependenciesChecked replays them. Remote
 * configuration runs as a chain: defaults are set, values fetched, then activated, then listeners
 * told. Reads come from a local table until the service has taken the defaults, and from the
 * service afterwards. Service answers hold only a weak pointer to the manager, and most of their
 * work is passed to the main thread.
 */
#include "kit/firebase/FirebaseManager.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>

#include <fmt/format.h>

#include "engine/Device.h"
#include "engine/Log.h"
#include "kit/common/DateTime.h"
#include "kit/common/QVNMainThreadDispatcher.h"
#include "kit/common/QuorvaneConstants.h"
#include "platform/firebase/Crashlytics.h"
#include "platform/firebase/FirebaseAnalytics.h"
#include "platform/firebase/FirebaseApp.h"
#include "platform/firebase/FirebaseMessaging.h"

namespace QuorvaneFoundation::Firebase {
namespace {

using Constants = Common::QuorvaneConstants;
using platform::firebase::FirebaseRemoteConfig;

// Service answers arrive on the services' thread; everything they touch
// beyond a flag belongs to the main thread.
void RunOnMainThread(std::function<void()> action) {
    // With no dispatcher the action is dropped, not run on the calling thread.
    if (auto* dispatcher = Common::QVNMainThreadDispatcher::TryGetInstance()) dispatcher->Enqueue(std::move(action));
}

// Accepts the text only if all of it is one number, otherwise gives zero: "42" is 42, but "42abc",
// " 42" and, for a whole-number type, "1.5" are 0.
template <typename T>
T ParseNumber(const std::string& text) {
    T value{};
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return (ec == std::errc{} && ptr == text.data() + text.size()) ? value : T{};
}

// Converts a default of one type to the type a reader asks for. The second argument is a tag that
// is never read: overloads cannot differ by return type alone, so the pointer's type selects the
// result.
struct DefaultConversion {
    bool operator()(bool v, bool*) const { return v; }
    bool operator()(std::int32_t v, bool*) const { return v != 0; }
    bool operator()(std::int64_t v, bool*) const { return v != 0; }
    bool operator()(double v, bool*) const { return v != 0.0; }
    // Only these three spellings are yes; "1" reads as false here, although the number 1 reads as
    // true.
    bool operator()(const std::string& v, bool*) const { return v == "true" || v == "True" || v == "TRUE"; }

    std::int64_t operator()(bool v, std::int64_t*) const { return v ? 1 : 0; }
    std::int64_t operator()(std::int32_t v, std::int64_t*) const { return v; }
    std::int64_t operator()(std::int64_t v, std::int64_t*) const { return v; }
    std::int64_t operator()(double v, std::int64_t*) const {
        // Casting a NaN or an infinity to an integer is undefined, so those become 0. In the
        // default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
        return std::isfinite(v) ? static_cast<std::int64_t>(std::nearbyint(v)) : 0;
    }
    std::int64_t operator()(const std::string& v, std::int64_t*) const { return ParseNumber<std::int64_t>(v); }

    double operator()(bool v, double*) const { return v ? 1.0 : 0.0; }
    double operator()(std::int32_t v, double*) const { return v; }
    double operator()(std::int64_t v, double*) const { return static_cast<double>(v); }
    double operator()(double v, double*) const { return v; }
    double operator()(const std::string& v, double*) const { return ParseNumber<double>(v); }

    // Written with a capital, which the text-to-bool conversion above accepts, so the value
    // survives a round trip.
    std::string operator()(bool v, std::string*) const { return v ? "True" : "False"; }
    std::string operator()(std::int32_t v, std::string*) const { return std::to_string(v); }
    std::string operator()(std::int64_t v, std::string*) const { return std::to_string(v); }
    // fmt writes the shortest text that reads back as the same double, so 0.1 stays "0.1".
    std::string operator()(double v, std::string*) const { return fmt::format("{}", v); }
    std::string operator()(const std::string& v, std::string*) const { return v; }
};

// std::visit supplies the stored type and the null pointer supplies T; together they pick one
// overload of DefaultConversion.
template <typename T>
T ConvertDefault(const RemoteConfigValue& value) {
    return std::visit([](const auto& v) { return DefaultConversion{}(v, static_cast<T*>(nullptr)); }, value);
}

}  // namespace

std::mutex FirebaseManager::s_lockObj;
// Owns the manager. It has to be a shared_ptr, because weak_from_this gives the callbacks a usable
// pointer only when one owns the object.
std::shared_ptr<FirebaseManager> FirebaseManager::s_instance;
// The same object as s_instance, readable without taking the lock.
std::atomic<FirebaseManager*> FirebaseManager::s_instancePointer{nullptr};

// Creates the manager on first use with double-checked locking. The acquire load pairs with the
// release store, so a thread that sees the pointer also sees the finished object.
FirebaseManager& FirebaseManager::Instance() {
    FirebaseManager* manager = s_instancePointer.load(std::memory_order_acquire);
    if (!manager) {
        std::lock_guard lock(s_lockObj);
        // Looked at again because another thread may have created the manager while this one
        // waited. Relaxed is enough here, since the mutex already orders the two threads.
        manager = s_instancePointer.load(std::memory_order_relaxed);
        if (!manager) {
            s_instance = std::shared_ptr<FirebaseManager>(new FirebaseManager());
            manager = s_instance.get();
            s_instancePointer.store(manager, std::memory_order_release);
        }
    }
    return *manager;
}

// Drops the manager; the next Instance call builds a new one. References taken earlier must not be
// used afterwards, while callbacks still under way find their weak pointer empty and do nothing.
void FirebaseManager::ResetInstance() {
    std::lock_guard lock(s_lockObj);
    // Cleared before the object is released, so the lock-free path cannot pick up a pointer to a
    // manager already destroyed.
    s_instancePointer.store(nullptr, std::memory_order_release);
    s_instance.reset();
}

FirebaseManager::FirebaseManager() {
    // This table answers reads until the service is ready and is then handed to the service as its
    // defaults. Each key appears once, and InitializeFirebaseRemoteConfig keeps it so.
    _defaultRemoteConfigValues = {
        {std::string(Constants::RC_COLLAPSIBLE_BANNER_ENABLED), true},
        {std::string(Constants::RC_COLLAPSIBLE_BANNER_FALLBACK_ENABLED), true},
        {std::string(Constants::RC_MREC_ENABLED), true},
        {std::string(Constants::RC_QVN_COLLAPSIBLE_BANNER_INTERVAL), std::int32_t{120}},
        {std::string(Constants::RC_QVN_LATEST_VERSION), engine::Device::facts().appVersion},
        {std::string(Constants::RC_ENABLE_COLLAPSIBLE_BANNER_FROM_DAY), std::int32_t{0}},
        {std::string(Constants::RC_QVN_NATIVE_ADS_ENABLED), true},
        {std::string(Constants::RC_COLLAPSIBLE_BANNER_EXPAND_ON_REFRESH_ENABLED), false},
        {std::string(Constants::RC_COLLAPSIBLE_BANNER_AUTO_REFRESH_INTERVAL), std::int32_t{60}},
        {std::string(Constants::RC_QVN_ADMOB_AOA_ENABLED), true},
        {std::string(Constants::RC_QVN_YANDEX_AOA_ENABLED), false},
        {std::string(Constants::RC_QVN_ADMOB_BACKUP_ENABLED), true},
        {std::string(Constants::RC_QVN_INTERSTITIAL_INTERVAL_IN_SECONDS), std::int32_t{15}},
        {std::string(Constants::RC_QVN_INTERSTITIAL_DELAY_AT_FIRST_OPEN_IN_SECONDS), std::int32_t{60}},
        {std::string(Constants::RC_QVN_ADMOB_INTERSTITIAL_ECPM), std::int32_t{100}},
        {std::string(Constants::RC_QVN_ADMOB_REWARDED_ECPM), std::int32_t{100}},
        {std::string(Constants::RC_QVN_NATIVE_OVERLAY_REFRESH_INTERVAL), std::int32_t{60}},
    };
}

// Initialisation ---------------------------------------------------------------

void FirebaseManager::Initialize(bool initializeFirebaseMessaging) {
    // The flag is set only by a successful check, so after a failed one Initialize can be called
    // again to retry.
    if (_isInitialized) return;
    // The answer comes back through the dispatcher, so it must exist before
    // the services' thread looks for it.
    Common::QVNMainThreadDispatcher::Instance();
    std::weak_ptr<FirebaseManager> self = weak_from_this();
    platform::firebase::FirebaseApp::CheckAndFixDependenciesAsync(
        [self, initializeFirebaseMessaging](platform::firebase::DependencyStatus status) {
            RunOnMainThread([self, status, initializeFirebaseMessaging] {
                if (auto manager = self.lock()) manager->OnDependenciesChecked(status, initializeFirebaseMessaging);
            });
        });
}

// Finishes start-up on the main thread: it creates the app, marks the manager ready, starts
// whatever was asked for early, then empties the queues.
void FirebaseManager::OnDependenciesChecked(platform::firebase::DependencyStatus status, bool initializeMessaging) {
    // Two Initialize calls before the first answer send two checks; only the
    // first answer may replay the queues.
    if (_isInitialized) return;
    // The queues and pending flags are left as they are, so what was held back waits for a later
    // check that succeeds.
    if (status != platform::firebase::DependencyStatus::Available) {
        engine::Log::Errorf("Could not resolve all Firebase dependencies: {0}", platform::firebase::ToString(status));
        return;
    }
    platform::firebase::FirebaseApp::DefaultInstance();
    platform::firebase::Crashlytics::SetReportUncaughtExceptionsAsFatal(true);
    // Set before the steps below, so a call arriving during them goes straight to the services and
    // is not left in a queue.
    _isInitialized = true;
    engine::Log::Info("Firebase: services initialized");

    // Messaging may be asked for through Initialize or through InitializeFirebaseMessaging before
    // the answer came; either is enough.
    if (initializeMessaging || _pendingInitializeFirebaseMessaging) AttachMessaging();
    if (_pendingInitializeFirebaseRemoteConfig) StartRemoteConfig();

    while (!queuedEvents.empty()) {
        // Moved out before pop_front, which destroys the element at the front. Events leave in the
        // order they were logged.
        FirebaseEvent event = std::move(queuedEvents.front());
        queuedEvents.pop_front();
        platform::firebase::FirebaseAnalytics::LogEvent(event.EventName, event.Parameters);
    }
    while (!queuedProperties.empty()) {
        FirebaseProperty property = std::move(queuedProperties.front());
        queuedProperties.pop_front();
        platform::firebase::FirebaseAnalytics::SetUserProperty(property.Name, property.Value);
    }
    // An empty id means none was set while waiting.
    if (!_userId.empty()) platform::firebase::FirebaseAnalytics::SetUserId(_userId);
}

// Messaging --------------------------------------------------------------------

void FirebaseManager::InitializeFirebaseMessaging() {
    // Before start-up is finished only the wish is noted, and OnDependenciesChecked acts on it.
    if (_isInitialized) {
        AttachMessaging();
    } else {
        _pendingInitializeFirebaseMessaging = true;
    }
}

// Both start-up paths can lead here, so the first flag keeps the handlers from being added twice,
// which would log each message twice.
void FirebaseManager::AttachMessaging() {
    if (_firebaseMessagingInitialized) return;
    _firebaseMessagingInitialized = true;
    _pendingInitializeFirebaseMessaging = false;
    // The token itself is a credential of this install: it never goes to the log.
    platform::firebase::FirebaseMessaging::AddTokenReceived([](const platform::firebase::TokenReceivedEventArgs&) {
        RunOnMainThread([] { engine::Log::Info("Received a registration token."); });
    });
    platform::firebase::FirebaseMessaging::AddMessageReceived([](const platform::firebase::MessageReceivedEventArgs& m) {
        // The sender is copied into the action because `m` is only a reference, and the action
        // runs later on another thread.
        RunOnMainThread([from = m.From] { engine::Log::Info("Received a new message from: " + from); });
    });
}

// Remote configuration ---------------------------------------------------------

void FirebaseManager::InitializeFirebaseRemoteConfig(const RemoteConfigDefaults& defaultValues) {
    // Merges the caller's defaults into the table: a known key takes the new value, an unknown one
    // is appended. Passing 30 for the interstitial interval, for example, replaces the built-in
    // 15. Local reads see the change at once, even before Firebase is ready.
    for (const auto& entry : defaultValues) {
        // Named, not a structured binding: clang 14 (the fuzz build) cannot capture those.
        const auto& key = entry.first;
        const auto& value = entry.second;
        auto it = std::find_if(_defaultRemoteConfigValues.begin(), _defaultRemoteConfigValues.end(),
                               [&key](const auto& known) { return known.first == key; });
        if (it != _defaultRemoteConfigValues.end()) {
            it->second = value;
        } else {
            _defaultRemoteConfigValues.emplace_back(key, value);
        }
    }
    // Merged first, so that the table StartRemoteConfig sends already holds the caller's values.
    if (_isInitialized) {
        StartRemoteConfig();
    } else {
        _pendingInitializeFirebaseRemoteConfig = true;
    }
}

// Begins the chain by giving the service the whole table. The fetch starts from the answer, so the
// defaults are in place before fetched values can arrive.
void FirebaseManager::StartRemoteConfig() {
    _pendingInitializeFirebaseRemoteConfig = false;
    std::weak_ptr<FirebaseManager> self = weak_from_this();
    FirebaseRemoteConfig::DefaultInstance().SetDefaultsAsync(_defaultRemoteConfigValues, [self] {
        // On the services' thread: a flag and a new request, nothing more.
        if (auto manager = self.lock()) {
            // From here the GetRC methods ask the service, which holds the same defaults until
            // fetched values are activated. The flag is atomic because it is written on the
            // services' thread and read from others.
            manager->_isRemoteConfigReady.store(true);
            manager->FetchRemoteConfig();
        }
    });
}

// Called on the services' thread, so it only sends the request; the result is handled on the main
// thread.
void FirebaseManager::FetchRemoteConfig() {
    std::weak_ptr<FirebaseManager> self = weak_from_this();
    FirebaseRemoteConfig::DefaultInstance().FetchAsync(std::chrono::minutes(10), [self](bool completed) {
        RunOnMainThread([self, completed] {
            if (auto manager = self.lock()) manager->OnFetchFinished(completed);
        });
    });
}

// A fetch can fail in two ways: it does not complete, or it completes with a status other than
// Success. Both end in a false notification.
void FirebaseManager::OnFetchFinished(bool completed) {
    if (!completed) engine::Log::Error("Firebase Remote Config Retrieval hasn't finished.");
    auto info = FirebaseRemoteConfig::DefaultInstance().Info();
    if (completed && info.LastFetchStatus == platform::firebase::FetchStatus::Success) {
        std::weak_ptr<FirebaseManager> self = weak_from_this();
        // Fetched values are not visible to reads until activated, so listeners are told from
        // OnActivated and not here. The bool is ignored: an activation that changed nothing is a
        // success too.
        FirebaseRemoteConfig::DefaultInstance().ActivateAsync([self](bool /*changed*/) {
            RunOnMainThread([self] {
                if (auto manager = self.lock()) manager->OnActivated();
            });
        });
        return;
    }
    _isRemoteConfigFetchError = true;
    NotifyFetchCompleted(false);
}

void FirebaseManager::OnActivated() {
    // Set before the listeners run, so one that looks at the flag already finds the values
    // fetched.
    _isRemoteConfigFetched = true;
    NotifyFetchCompleted(true);
    auto info = FirebaseRemoteConfig::DefaultInstance().Info();
    // The service gives milliseconds and the division drops the remainder: 1700000000999 becomes
    // 1700000000 seconds. A time outside the date range is replaced by a default DateTime, and
    // only the log line depends on it.
    auto fetchTime = Common::DateTime::FromUnixSeconds(info.FetchTimeUnixMs / 1000).value_or(Common::DateTime());
    engine::Log::Infof("Remote data loaded and ready for use. Last fetch time {0}.", fetchTime.ToInvariantString());
}

// Only adds to the list: a round that has already finished is not replayed, so a late listener
// should also read the current values itself.
void FirebaseManager::AddOnRemoteConfigFetchCompleted(const FetchCompletedCallback& callback) {
    std::lock_guard lock(fetchCompletedLock_);
    OnRemoteConfigFetchCompleted.Add(callback);
}

bool FirebaseManager::RemoveOnRemoteConfigFetchCompleted(const FetchCompletedCallback& callback) {
    std::lock_guard lock(fetchCompletedLock_);
    return OnRemoteConfigFetchCompleted.Remove(callback);
}

// Calls the listeners on a copy, after the lock is released. A listener may therefore add or
// remove callbacks, which would otherwise wait forever on the mutex this thread holds. One removed
// during the round may still be called in it.
void FirebaseManager::NotifyFetchCompleted(bool success) {
    engine::CallbackList<bool> listeners;
    {
        std::lock_guard lock(fetchCompletedLock_);
        listeners = OnRemoteConfigFetchCompleted;  // shares the list; a change meanwhile copies it
    }
    listeners.Invoke(success);
}

// Reads ------------------------------------------------------------------------

const RemoteConfigValue* FirebaseManager::FindDefault(std::string_view key) const {
    for (const auto& [k, v] : _defaultRemoteConfigValues)
        if (k == key) return &v;
    return nullptr;
}

// The readers share one pattern: the service when it is ready, otherwise the local default
// converted to the wanted type, otherwise a fallback, here false.
bool FirebaseManager::GetRCBoolValue(std::string_view key) const {
    if (_isRemoteConfigReady.load()) return FirebaseRemoteConfig::DefaultInstance().GetBoolean(key);
    const RemoteConfigValue* value = FindDefault(key);
    return value ? ConvertDefault<bool>(*value) : false;
}

// Whole-number defaults are stored as 32-bit and widened here, so the banner interval reads as 120
// before the service is ready. An unknown key gives 0.
std::int64_t FirebaseManager::GetRCLongValue(std::string_view key) const {
    if (_isRemoteConfigReady.load()) return FirebaseRemoteConfig::DefaultInstance().GetLong(key);
    const RemoteConfigValue* value = FindDefault(key);
    return value ? ConvertDefault<std::int64_t>(*value) : 0;
}

// A whole-number default converts as well: 60 reads as 60.0.
double FirebaseManager::GetRCDoubleValue(std::string_view key) const {
    if (_isRemoteConfigReady.load()) return FirebaseRemoteConfig::DefaultInstance().GetDouble(key);
    const RemoteConfigValue* value = FindDefault(key);
    return value ? ConvertDefault<double>(*value) : 0.0;
}

// Unlike the other readers, the local path can tell an unknown key (nullopt) from a default that
// is an empty text.
std::optional<std::string> FirebaseManager::GetRCStringValue(std::string_view key) const {
    if (_isRemoteConfigReady.load()) return FirebaseRemoteConfig::DefaultInstance().GetValue(key).StringValue();
    const RemoteConfigValue* value = FindDefault(key);
    if (!value) return std::nullopt;
    return ConvertDefault<std::string>(*value);
}

// Analytics --------------------------------------------------------------------

void FirebaseManager::LogFirebaseEvent(std::string_view eventName, std::span<const AnalyticsParameter> parameters) {
    if (_isInitialized) {
        platform::firebase::FirebaseAnalytics::LogEvent(eventName, parameters);
    } else {
        // The name and the parameters are copied, as the caller's view and span may be gone by the
        // time the queue is replayed.
        queuedEvents.push_back(FirebaseEvent{std::string(eventName), {parameters.begin(), parameters.end()}});
    }
}

void FirebaseManager::SetFirebaseProperty(std::string_view name, std::string_view value) {
    if (_isInitialized) {
        platform::firebase::FirebaseAnalytics::SetUserProperty(name, value);
    } else {
        // Repeated names are kept and replayed in order, so the last value set is also the last
        // one sent.
        queuedProperties.push_back(FirebaseProperty{std::string(name), std::string(value)});
    }
}

void FirebaseManager::SetFirebaseUserId(std::string_view userId) {
    if (_isInitialized) {
        platform::firebase::FirebaseAnalytics::SetUserId(userId);
    } else {
        // Not a queue: a later id replaces the earlier one, and only the last is sent once
        // start-up succeeds.
        _userId = userId;
    }
}

}  // namespace QuorvaneFoundation::Firebase
