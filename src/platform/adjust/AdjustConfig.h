#pragma once
// How the attribution client is started: the app's token, the environment,
// its own logging, whether it sends while the app is in the background, and
// an optional receiver of a deferred deep link.

#include <functional>
#include <string>
#include <string_view>

#include "platform/adjust/AdjustEnvironment.h"
#include "platform/adjust/AdjustLogLevel.h"

namespace platform::adjust {

struct AdjustConfig {
    // Called on the client's own thread.
    using DeferredDeeplinkDelegate = std::function<void(std::string_view deepLink)>;

    AdjustConfig(std::string token, AdjustEnvironment env, bool allowSuppress = false)
        : appToken(std::move(token)), environment(env), allowSuppressLogLevel(allowSuppress) {}

    std::string appToken;
    AdjustEnvironment environment;
    // Lets logLevel be Suppress; without it Suppress falls back to Info.
    bool allowSuppressLogLevel;
    AdjustLogLevel logLevel = AdjustLogLevel::Info;
    bool sendInBackground = false;
    bool launchDeferredDeeplink = false;
    DeferredDeeplinkDelegate deferredDeeplinkDelegate;
};

}  // namespace platform::adjust
