#include "kit/common/KitClock.h"

#include <chrono>
#include <cmath>

#include "engine/Time.h"
#include "platform/standin/StandInBackend.h"

namespace QuorvaneFoundation::Common {

std::int64_t KitClock::UnixMilliseconds() {
    if (s_source) return s_source();
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

std::int64_t KitClock::UnixSeconds() {
    std::int64_t ms = UnixMilliseconds();
    // Plain division would round toward zero before 1970. Here -1 ms gives -(1000 / 1000) = -1,
    // and -1000 ms gives -(1999 / 1000) = -1.
    return ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
}

DateTime KitClock::UtcNow() {
    std::optional<DateTime> now = DateTime::FromUnixSeconds(UnixSeconds());
    // A source outside years 1 to 9999 yields the minimum date, which compares equal to a default
    // DateTime because comparison ignores the kind.
    return now ? *now : DateTime::MinValue().WithKind(DateTimeKind::Utc);
}

DateTime KitClock::Now() { return UtcNow().ToLocalTime(); }

void KitClock::Install(Source source, bool fixed) {
    s_source = std::move(source);
    s_fixed = fixed;
    // Time away collected under the previous source would otherwise push a new fixed epoch
    // forward.
    s_timeAway = 0;
    // The stand-ins stamp with the same clock (their worker reads it only
    // while the main thread waits in the frame's pump).
    platform::standin::StandInBackend::Get().SetUnixClock(s_source);
}

void KitClock::UseWallClock() { Install({}, false); }

void KitClock::UseFixedEpoch(std::int64_t epochUnixMs) {
    // The epoch is captured by value but s_timeAway is read on each call, so PassTimeAway takes
    // effect without a new Install. With unscaled time 2.5 and 10 seconds away, the clock reads
    // epoch + 12500.
    Install([epochUnixMs] {
        return epochUnixMs + std::llround((engine::Time::unscaledTime() + s_timeAway) * 1000.0);
    }, true);
}

// Counts as not fixed, so PassTimeAway leaves it alone.
void KitClock::SetSource(Source source) { Install(std::move(source), false); }

void KitClock::PassTimeAway(double seconds) {
    if (s_fixed && seconds > 0) s_timeAway += seconds;
}

std::optional<std::int64_t> KitClock::ParseIsoUtc(std::string_view text) {
    // yyyy-MM-ddTHH:mm:ss[.fff]Z
    auto digits = [&text](std::size_t at, std::size_t width, int& out) {
        if (at + width > text.size()) return false;
        out = 0;
        for (std::size_t i = at; i < at + width; ++i) {
            if (text[i] < '0' || text[i] > '9') return false;
            out = out * 10 + (text[i] - '0');
        }
        return true;
    };
    int year, month, day, hour, minute, second, millis = 0;
    if (text.size() < 20 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
        text[16] != ':' || text.back() != 'Z')
        return std::nullopt;
    if (!digits(0, 4, year) || !digits(5, 2, month) || !digits(8, 2, day) || !digits(11, 2, hour) ||
        !digits(14, 2, minute) || !digits(17, 2, second))
        return std::nullopt;
    // Either no fraction or exactly three digits: ".5Z" makes 22 characters and is refused.
    if (text.size() != 20) {
        if (text.size() != 24 || text[19] != '.' || !digits(20, 3, millis)) return std::nullopt;
    }
    // The Utc kind keeps ToUnixSeconds from subtracting the device's offset.
    std::optional<DateTime> moment = DateTime::FromParts(year, month, day, hour, minute, second, DateTimeKind::Utc);
    if (!moment) return std::nullopt;
    return moment->ToUnixSeconds() * 1000 + millis;
}

}  // namespace QuorvaneFoundation::Common
