/*
 * Checks the kit's clock and its reader of ISO times. The fixture tests swap the source behind
 * KitClock, which is static state, so TearDown puts the wall clock back for whichever test runs
 * next. On the fixed epoch a reading is the epoch plus unscaled engine time plus time passed away,
 * and the engine's time is reset around each test to make the sums exact. The ISO cases need
 * neither.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/Time.h"
#include "kit/common/KitClock.h"
#include "platform/standin/StandInBackend.h"

namespace kit_clock_test {
namespace {

using QuorvaneFoundation::Common::KitClock;

class KitClockTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Time::Reset(); }
    void TearDown() override {
        KitClock::UseWallClock();
        engine::Time::Reset();
    }
};

TEST_F(KitClockTest, TheFixedEpochMovesWithUnscaledTimeAndTimeAwayOnly) {
    KitClock::UseFixedEpoch();
    EXPECT_EQ(KitClock::UnixMilliseconds(), 1767225600000);
    engine::Time::SetTimeScale(0);  // a paused game: the kit's real-time rules still move on
    engine::Time::Advance(1.5);
    engine::Time::SetTimeScale(1);
    EXPECT_EQ(KitClock::UnixMilliseconds(), 1767225601500);
    KitClock::PassTimeAway(10);
    // 1767225601500 ms plus 10 s away is 1767225611500 ms, and whole seconds drop the half.
    EXPECT_EQ(KitClock::UnixSeconds(), 1767225611);
    const auto utc = KitClock::UtcNow();
    EXPECT_EQ(utc.ToInvariantString(), "01/01/2026 00:00:11");
    // The stand-ins stamp with the same clock.
    EXPECT_EQ(platform::standin::StandInBackend::Get().UnixMilliseconds(), KitClock::UnixMilliseconds());
    // A new epoch starts afresh: time away belongs to the run that spent it.
    KitClock::UseFixedEpoch(0);
    // Engine time was not reset, so its 1.5 s still count on the new epoch, while the 10 s away
    // are gone.
    EXPECT_EQ(KitClock::UnixMilliseconds(), 1500);
}

TEST_F(KitClockTest, WholeSecondsRoundDownBefore1970Too) {
    KitClock::SetSource([] { return std::int64_t{-1}; });
    // Plain integer division would cut -1 / 1000 to 0; rounding down gives -1.
    EXPECT_EQ(KitClock::UnixSeconds(), -1);
    KitClock::SetSource([] { return std::int64_t{1999}; });
    EXPECT_EQ(KitClock::UnixSeconds(), 1);
}

TEST(KitClockIso, ReadsUtcTimesAndRefusesEverythingElse) {
    struct Case {
        const char* text;
        std::optional<std::int64_t> unixMs;
    };
    const Case cases[] = {
        {"2026-01-01T00:00:00Z", 1767225600000},
        {"1970-01-01T00:00:00.250Z", 250},
        {"2024-02-29T23:59:59Z", 1709251199000},
        {"2025-02-29T00:00:00Z", std::nullopt},  // no such day
        {"2026-13-01T00:00:00Z", std::nullopt},
        {"2026-01-01T24:00:00Z", std::nullopt},
        {"2026-01-01 00:00:00Z", std::nullopt},
        {"2026-01-01T00:00:00", std::nullopt},   // no zone: not taken as UTC
        {"2026-01-01T00:00:00+01:00", std::nullopt},
        {"2026-01-01T00:00:00.5Z", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(KitClock::ParseIsoUtc(c.text), c.unixMs) << c.text;
}

}  // namespace
}  // namespace kit_clock_test
