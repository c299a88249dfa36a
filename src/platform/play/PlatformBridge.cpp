/*
 * Records both kinds of request in two places, first as a structured trace event and then as an
 * info log line. Neither call keeps state or returns a result, so a caller cannot tell from here
 * whether anything would have opened.
 */
#include "platform/play/PlatformBridge.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "engine/Log.h"
#include "engine/Trace.h"

namespace platform::play {

void PlatformBridge::StartActivity(const Intent& intent) {
    engine::Trace::Emit("platform", {{"call", "startActivity"},
                                     {"action", intent.action},
                                     {"data", intent.data},
                                     {"categories", intent.categories},
                                     {"flags", intent.flags}});
    // The flags are printed in hexadecimal here, so FLAG_ACTIVITY_NEW_TASK reads 0x10000000, while
    // the trace event carries the plain integer.
    engine::Log::Infof("Platform: would start {} for {} (categories {}, flags 0x{:x})", intent.action, intent.data,
                       fmt::join(intent.categories, ", "), intent.flags);
}

void PlatformBridge::OpenURL(const std::string& url) {
    engine::Trace::Emit("platform", {{"call", "openURL"}, {"url", url}});
    engine::Log::Infof("Platform: would open {}", url);
}

}  // namespace platform::play
