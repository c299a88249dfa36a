#pragma once
// A calendar date and time of day, to the second, without a zone of its own:
// its kind says whether the fields are UTC, the device's local time, or
// unspecified (read as local where a zone matters). Comparisons and
// differences look at the fields only, whatever the kind, so compare values
// of the same kind. The default value is the minimum date, 0001-01-01
// 00:00:00, which the kit uses for "never".
//
// Text is always the culture-invariant general form, "MM/dd/yyyy HH:mm:ss"
// on a 24-hour clock: the device's own date order never reaches stored text.

#include <chrono>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace QuorvaneFoundation::Common {

enum class DateTimeKind { Unspecified, Utc, Local };

class DateTime {
public:
    constexpr DateTime() = default;

    // Empty when the fields do not name a real moment (month 13, 31 April,
    // year 0 or past 9999).
    static std::optional<DateTime> FromParts(int year, int month, int day, int hour = 0, int minute = 0,
                                             int second = 0, DateTimeKind kind = DateTimeKind::Unspecified);
    static DateTime MinValue() { return DateTime(); }
    // Empty when the moment falls outside years 1 to 9999.
    static std::optional<DateTime> FromUnixSeconds(std::int64_t unixSeconds);  // kind Utc
    // The kit clock's time (KitClock), not necessarily the wall clock's.
    static DateTime UtcNow();
    static DateTime Now();  // local: UTC plus the device's offset

    // A Utc value as UTC; Local and Unspecified as local time at the
    // device's offset.
    std::int64_t ToUnixSeconds() const;
    DateTime ToLocalTime() const;  // Local values are returned unchanged
    DateTime ToUniversalTime() const;  // Utc values are returned unchanged
    DateTime Date() const;  // midnight of the same day, same kind
    DateTime WithKind(DateTimeKind kind) const;
    DateTime AddSeconds(std::int64_t seconds) const;

    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const;
    int Minute() const;
    int Second() const;
    DateTimeKind Kind() const { return kind_; }

    std::string ToInvariantString() const;
    // Exactly the form ToInvariantString writes; empty on anything else.
    static std::optional<DateTime> ParseInvariant(std::string_view text);

    friend bool operator==(const DateTime& a, const DateTime& b) { return a.seconds_ == b.seconds_; }
    friend std::strong_ordering operator<=>(const DateTime& a, const DateTime& b) { return a.seconds_ <=> b.seconds_; }
    friend std::chrono::seconds operator-(const DateTime& a, const DateTime& b) {
        return std::chrono::seconds(a.seconds_ - b.seconds_);
    }

private:
    constexpr DateTime(std::int64_t seconds, DateTimeKind kind) : seconds_(seconds), kind_(kind) {}

    std::int64_t seconds_ = 0;  // since 0001-01-01 00:00:00 in the value's own frame
    DateTimeKind kind_ = DateTimeKind::Unspecified;
};

}  // namespace QuorvaneFoundation::Common
