/*
 * Reads Unix time from a substituted source if one is set, else the system clock; seconds derive
 * from the same milliseconds.
 */
#include "kit/ads/AdsClock.h"

#include <chrono>

namespace QuorvaneFoundation::Ads {

std::int64_t AdsClock::UnixMilliseconds() {
    if (s_source) return s_source();
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

std::int64_t AdsClock::UnixSeconds() {
    std::int64_t ms = UnixMilliseconds();
    // For example, -1500 ms gives -(2499 / 1000) = -2, where plain division would give -1.
    return ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
}

void AdsClock::SetSource(Source source) { s_source = std::move(source); }

}  // namespace QuorvaneFoundation::Ads
