/*
 * Checks DateTime's conversions to and from Unix seconds, local time and text, and its arithmetic.
 * Conversions that can fail return an optional, so the tests assert that a value exists before
 * they read it, or dereference it directly where the input is known to be valid. The local-time
 * test changes the global device offset and must put it back.
 */
#include <gtest/gtest.h>

#include <array>
#include <chrono>

#include "engine/Device.h"
#include "kit/common/DateTime.h"

namespace date_time_test {
namespace {

using QuorvaneFoundation::Common::DateTime;
using QuorvaneFoundation::Common::DateTimeKind;

// A moment in Unix seconds and the UTC calendar fields it must give.
struct Civil {
    std::int64_t unix;
    int year, month, day, hour, minute, second;
};

TEST(DateTime, UnixSecondsMapToCalendarFieldsBothWays) {
    // The epoch, an ordinary moment, the leap day of 2000 (a century year that has one because 400
    // divides it), and the first and last seconds of the supported range.
    const Civil cases[] = {
        {0, 1970, 1, 1, 0, 0, 0},
        {1766200000, 2025, 12, 20, 3, 6, 40},
        {951782400, 2000, 2, 29, 0, 0, 0},
        {-62135596800, 1, 1, 1, 0, 0, 0},
        {253402300799, 9999, 12, 31, 23, 59, 59},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.unix);
        auto t = DateTime::FromUnixSeconds(c.unix);
        ASSERT_TRUE(t);
        EXPECT_EQ((std::array{t->Year(), t->Month(), t->Day(), t->Hour(), t->Minute(), t->Second()}),
                  (std::array{c.year, c.month, c.day, c.hour, c.minute, c.second}));
        EXPECT_EQ(t->ToUnixSeconds(), c.unix);
    }
    // One second beyond either end gives an empty result instead of wrapping or clamping.
    EXPECT_FALSE(DateTime::FromUnixSeconds(-62135596801));
    EXPECT_FALSE(DateTime::FromUnixSeconds(253402300800));
    EXPECT_EQ(*DateTime::FromUnixSeconds(-62135596800), DateTime::MinValue());
}

TEST(DateTime, LocalValuesUseTheDeviceOffset) {
    // Five hours behind UTC: 03:06:40 on 20 December becomes 22:06:40 on the 19th, so the day
    // changes as well as the hour.
    engine::Device::Mutable().utcOffsetSeconds = -5 * 3600;
    auto utc = *DateTime::FromUnixSeconds(1766200000);
    auto local = utc.ToLocalTime();
    EXPECT_EQ(local.Day(), 19);
    EXPECT_EQ(local.Hour(), 22);
    EXPECT_EQ(local.Kind(), DateTimeKind::Local);
    EXPECT_EQ(local.ToUnixSeconds(), 1766200000) << "a local value converts back through the same offset";
    EXPECT_EQ(local.ToUniversalTime(), utc);
    EXPECT_EQ(local.Date().Hour(), 0);
    engine::Device::Reset();
}

struct TextCase {
    const char* text;
    bool valid;
};

TEST(DateTime, InvariantTextIsExactlyMonthDayYearOnA24HourClock) {
    auto t = *DateTime::FromParts(2026, 3, 4, 15, 14, 9);
    EXPECT_EQ(t.ToInvariantString(), "03/04/2026 15:14:09");
    EXPECT_EQ(DateTime::MinValue().ToInvariantString(), "01/01/0001 00:00:00");

    // Fields need their leading zeros, slashes and real dates: 29 February passes in 2024, 30
    // February never does. Hour 24, year 0000 and a trailing space are refused too.
    const TextCase cases[] = {
        {"12/20/2026 03:14:49", true},  {"02/29/2024 23:59:59", true},  {"20/12/2026 03:14:49", false},
        {"2/20/2026 03:14:49", false},  {"12/20/2026 3:14:49", false},  {"02/30/2026 00:00:00", false},
        {"12/20/2026 24:00:00", false}, {"12-20-2026 03:14:49", false}, {"12/20/2026 03:14:49 ", false},
        {"", false},                    {"1a/20/2026 03:14:49", false}, {"12/20/0000 03:14:49", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto parsed = DateTime::ParseInvariant(c.text);
        ASSERT_EQ(parsed.has_value(), c.valid);
        if (parsed) {
            // Writing the parsed value back must give the same text, so no field is lost or
            // swapped.
            EXPECT_EQ(parsed->ToInvariantString(), c.text);
        }
    }
}

TEST(DateTime, DifferencesAndOrderFollowTheFields) {
    auto a = *DateTime::FromParts(2025, 12, 31, 23, 50, 0);
    auto b = *DateTime::FromParts(2026, 1, 1, 0, 10, 0);
    EXPECT_EQ(b - a, std::chrono::minutes(20));
    // Date() drops the time of day, so this measures midnight to midnight, although only 20
    // minutes lie between the two values.
    EXPECT_EQ(std::chrono::duration_cast<std::chrono::days>(b.Date() - a.Date()).count(), 1)
        << "23:50 to 00:10 the next day is one calendar day";
    EXPECT_LT(DateTime::MinValue(), a);
    // 1200 seconds are those 20 minutes, carried across the end of the day, month and year.
    EXPECT_EQ(a.AddSeconds(1200), b);
}

}  // namespace
}  // namespace date_time_test
