/*
 * Does calendar arithmetic on one count of seconds since 0001-01-01 and works out year, month and
 * the other fields on demand. Building from parts or Unix time returns empty when out of range,
 * while shifting an existing value clamps it to years 1 to 9999. Local and UTC conversions use the
 * single offset the device facts report at the time of the call, whatever date is converted.
 * Parsing checks the text's shape and leaves the calendar rules to FromParts.
 */
#include "kit/common/DateTime.h"

#include <charconv>

#include <fmt/format.h>

#include "engine/Device.h"
#include "kit/common/KitClock.h"

namespace QuorvaneFoundation::Common {
namespace {

using namespace std::chrono;

constexpr std::int64_t kSecondsPerDay = 86400;
// Exactly 719162 days of 86400 seconds, so dividing it by kSecondsPerDay loses nothing.
constexpr std::int64_t kUnixEpochFromMin = 62135596800;   // 0001-01-01 to 1970-01-01
constexpr std::int64_t kMaxSeconds = 315537897599;        // 9999-12-31 23:59:59

// Needs a count of zero or more, because integer division truncates toward zero and would put a
// negative count on the wrong day. Second 0 becomes day -719162 from 1970, which is 0001-01-01.
year_month_day CivilOf(std::int64_t seconds) {
    auto dayNumber = static_cast<int>(seconds / kSecondsPerDay) - static_cast<int>(kUnixEpochFromMin / kSecondsPerDay);
    return year_month_day{sys_days{days{dayNumber}}};
}

std::int64_t Clamp(std::int64_t seconds) { return seconds < 0 ? 0 : (seconds > kMaxSeconds ? kMaxSeconds : seconds); }

long Offset() { return engine::Device::facts().utcOffsetSeconds; }

// Exactly `width` ASCII digits at `at`.
bool Digits(std::string_view text, std::size_t at, std::size_t width, int& out) {
    if (at + width > text.size()) return false;
    // from_chars alone would accept a minus sign or stop early at "1x". Checking all characters
    // first is why its result can be ignored.
    for (std::size_t i = at; i < at + width; ++i)
        if (text[i] < '0' || text[i] > '9') return false;
    std::from_chars(text.data() + at, text.data() + at + width, out);
    return true;
}

}  // namespace

std::optional<DateTime> DateTime::FromParts(int year, int month, int day, int hour, int minute, int second,
                                            DateTimeKind kind) {
    if (year < 1 || year > 9999) return std::nullopt;
    year_month_day ymd{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                       std::chrono::day{static_cast<unsigned>(day)}};
    // The signs are tested on the ints because the casts above have already lost them. ok() then
    // refuses dates such as 29 February in a common year.
    if (month < 1 || day < 1 || !ymd.ok()) return std::nullopt;
    // Second 60 is refused, so leap seconds cannot be represented.
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) return std::nullopt;
    std::int64_t dayNumber = sys_days{ymd}.time_since_epoch().count() + kUnixEpochFromMin / kSecondsPerDay;
    return DateTime(dayNumber * kSecondsPerDay + hour * 3600 + minute * 60 + second, kind);
}

std::optional<DateTime> DateTime::FromUnixSeconds(std::int64_t unixSeconds) {
    // The limits are shifted instead of the input, so an extreme argument is refused before any
    // addition could overflow.
    if (unixSeconds < -kUnixEpochFromMin || unixSeconds > kMaxSeconds - kUnixEpochFromMin) return std::nullopt;
    return DateTime(unixSeconds + kUnixEpochFromMin, DateTimeKind::Utc);
}

DateTime DateTime::UtcNow() { return KitClock::UtcNow(); }

DateTime DateTime::Now() { return KitClock::Now(); }

std::int64_t DateTime::ToUnixSeconds() const {
    // With an offset of 25200, local 1970-01-01 07:00:00 gives Unix second 0. The result is not
    // clamped.
    std::int64_t utc = kind_ == DateTimeKind::Utc ? seconds_ : seconds_ - Offset();
    return utc - kUnixEpochFromMin;
}

DateTime DateTime::ToLocalTime() const {
    if (kind_ == DateTimeKind::Local) return *this;
    // Unspecified is taken as UTC here, as the platform's own conversion does.
    return DateTime(Clamp(seconds_ + Offset()), DateTimeKind::Local);
}

DateTime DateTime::ToUniversalTime() const {
    if (kind_ == DateTimeKind::Utc) return *this;
    // Unspecified is taken as local here but as UTC in ToLocalTime, so either conversion shifts
    // such a value.
    return DateTime(Clamp(seconds_ - Offset()), DateTimeKind::Utc);
}

DateTime DateTime::Date() const { return DateTime(seconds_ - seconds_ % kSecondsPerDay, kind_); }
// Changes the label and leaves the fields alone; the To... conversions are the ones that shift the
// time.
DateTime DateTime::WithKind(DateTimeKind kind) const { return DateTime(seconds_, kind); }
// The sum is formed before the clamp, so it has to fit in 64 bits.
DateTime DateTime::AddSeconds(std::int64_t seconds) const { return DateTime(Clamp(seconds_ + seconds), kind_); }

int DateTime::Year() const { return static_cast<int>(CivilOf(seconds_).year()); }
int DateTime::Month() const { return static_cast<int>(static_cast<unsigned>(CivilOf(seconds_).month())); }
int DateTime::Day() const { return static_cast<int>(static_cast<unsigned>(CivilOf(seconds_).day())); }
// For 90061 seconds, the remainder of the day is 3661, giving hour 1; Minute and Second also give
// 1.
int DateTime::Hour() const { return static_cast<int>(seconds_ % kSecondsPerDay / 3600); }
int DateTime::Minute() const { return static_cast<int>(seconds_ % 3600 / 60); }
int DateTime::Second() const { return static_cast<int>(seconds_ % 60); }

std::string DateTime::ToInvariantString() const {
    return fmt::format("{:02}/{:02}/{:04} {:02}:{:02}:{:02}", Month(), Day(), Year(), Hour(), Minute(), Second());
}

std::optional<DateTime> DateTime::ParseInvariant(std::string_view text) {
    // MM/dd/yyyy HH:mm:ss
    if (text.size() != 19 || text[2] != '/' || text[5] != '/' || text[10] != ' ' || text[13] != ':' ||
        text[16] != ':')
        return std::nullopt;
    int month, day, year, hour, minute, second;
    if (!Digits(text, 0, 2, month) || !Digits(text, 3, 2, day) || !Digits(text, 6, 4, year) ||
        !Digits(text, 11, 2, hour) || !Digits(text, 14, 2, minute) || !Digits(text, 17, 2, second))
        return std::nullopt;
    // The text carries no kind, so the result is Unspecified. A Utc value that was stored as text
    // needs WithKind after parsing.
    return FromParts(year, month, day, hour, minute, second);
}

}  // namespace QuorvaneFoundation::Common
