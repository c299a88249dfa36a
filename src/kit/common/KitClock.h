#pragma once
// The one clock of the service kit: every time rule (pacing, the app-open
// guard, first open, back-off, watchdogs, refreshes) and every stamp the
// vendor stand-ins make reads it, never the wall clock directly.
//
// Two sources. The desktop game reads the wall clock. Headless runs, tests,
// screenshots and autoplay read a fixed epoch plus the engine's unscaled
// time (plus any time spent with the application paused), so the same
// script gives the same kit decisions however fast the machine plays it.
// GameHost picks the source; a test may install its own.

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "kit/common/DateTime.h"

namespace QuorvaneFoundation::Common {

class KitClock {
public:
    using Source = std::function<std::int64_t()>;  // Unix milliseconds

    // 2026-01-01T00:00:00Z.
    static constexpr std::int64_t kDefaultEpochUnixMs = 1767225600000;

    static std::int64_t UnixMilliseconds();
    // Whole seconds, rounded down (also before 1970).
    static std::int64_t UnixSeconds();
    static DateTime UtcNow();
    static DateTime Now();  // local: UTC plus the device's offset

    static void UseWallClock();
    // `epochUnixMs` + the engine's unscaled time + time passed while paused.
    static void UseFixedEpoch(std::int64_t epochUnixMs = kDefaultEpochUnixMs);
    // For tests that set the time by hand; an empty source is the wall clock.
    static void SetSource(Source source);
    // On the fixed epoch, time that passes without frames (the application
    // in the background); the wall clock passes it on its own.
    static void PassTimeAway(double seconds);
    static bool IsFixed() { return s_fixed; }

    // "2026-01-01T00:00:00Z" (UTC, whole seconds, an optional fraction of
    // milliseconds) into Unix milliseconds; empty on anything else.
    static std::optional<std::int64_t> ParseIsoUtc(std::string_view text);

private:
    static void Install(Source source, bool fixed);

    static inline Source s_source{};
    static inline bool s_fixed = false;
    static inline double s_timeAway = 0;
};

}  // namespace QuorvaneFoundation::Common
