/*
 * Checks how flags and dates survive the trip through the preference store. Tests write raw
 * preferences and read them through QVNData, or the reverse, so the key names and stored forms are
 * fixed here as well as the results. The first-open date is kept as Unix seconds and shifted by
 * the device's offset on reading, while the last load time is kept as month-first text that must
 * not follow the global locale. The fixture closes the store and resets the device around each
 * test, and counts logged errors through a sink.
 */
#include <gtest/gtest.h>

#include <locale>

#include "engine/Device.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "kit/data/QVNData.h"

namespace qvn_data_test {
namespace {

using QuorvaneFoundation::Common::DateTime;
using QuorvaneFoundation::Data::QVNData;

class QVNDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Prefs::Close();
        engine::Device::Reset();
        // The sink holds this, so TearDown has to remove it before the fixture is destroyed.
        sink_ = engine::Log::AddSink([this](engine::LogLevel level, std::string_view) {
            if (level == engine::LogLevel::Error) ++errors;
        });
    }
    void TearDown() override {
        engine::Log::RemoveSink(sink_);
        engine::Prefs::Close();
        engine::Device::Reset();
    }
    int errors = 0;

private:
    int sink_ = 0;
};

TEST_F(QVNDataTest, FreshInstallReadsTheDefaults) {
    EXPECT_TRUE(QVNData::EligibleToShowAds());
    EXPECT_FALSE(QVNData::PopupConsentShowed());
    EXPECT_EQ(QVNData::FirstOpenDate(), DateTime::MinValue());
    EXPECT_EQ(QVNData::LastSuccessLoadDynamicID(), DateTime::MinValue());
    EXPECT_EQ(QVNData::RuntimeDynamicIDs(), "");
    // A missing first-open date does not by itself make this a first open.
    EXPECT_FALSE(QVNData::IsFirstOpen());
    EXPECT_EQ(errors, 0);
}

struct StoredFlag {
    int stored;
    bool readsAs;
};

TEST_F(QVNDataTest, FlagsAreYesOnlyWhenExactlyOne) {
    // 2 and -1 are here because a plain non-zero test would read them as yes.
    const StoredFlag cases[] = {{1, true}, {0, false}, {2, false}, {-1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        engine::Prefs::SetInt("qvn_eligible_to_show_ads", c.stored);
        engine::Prefs::SetInt("qvn_consent_popup_showed", c.stored);
        EXPECT_EQ(QVNData::EligibleToShowAds(), c.readsAs);
        EXPECT_EQ(QVNData::PopupConsentShowed(), c.readsAs);
    }
    // Each flag is set to the opposite of its default, and the fallback of -1 below tells a stored
    // 0 from a missing key.
    QVNData::SetEligibleToShowAds(false);
    QVNData::SetPopupConsentShowed(true);
    EXPECT_EQ(engine::Prefs::GetInt("qvn_eligible_to_show_ads", -1), 0);
    EXPECT_EQ(engine::Prefs::GetInt("qvn_consent_popup_showed", -1), 1);
}

struct OffsetCase {
    long offsetSeconds;
    const char* readsAs;
};

TEST_F(QVNDataTest, FirstOpenDateIsStoredAsUnixSecondsAndReadBackInLocalTime) {
    QVNData::SetFirstOpenDate(*DateTime::FromUnixSeconds(1766200000));  // 2025-12-20 03:06:40 UTC
    EXPECT_EQ(engine::Prefs::GetString("qvn_first_open_date"), "1766200000");

    // One stored value is read under three offsets: seven hours on gives 10:06:40, and five hours
    // back crosses midnight into the 19th.
    const OffsetCase cases[] = {
        {0, "12/20/2025 03:06:40"},
        {7 * 3600, "12/20/2025 10:06:40"},
        {-5 * 3600, "12/19/2025 22:06:40"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.offsetSeconds);
        engine::Device::Mutable().utcOffsetSeconds = c.offsetSeconds;
        EXPECT_EQ(QVNData::FirstOpenDate().ToInvariantString(), c.readsAs);
    }
}

TEST_F(QVNDataTest, FirstOpenDateThatIsNotAUnixTimeReadsAsNeverWithOneError) {
    // The fourth text overflows 64 bits. The last one fits, but lies past the year 11000 and is
    // refused as a date.
    const char* texts[] = {"yesterday", "12/20/2025 03:06:40", "1766200000.5", "99999999999999999999",
                           "300000000000"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        errors = 0;
        engine::Prefs::SetString("qvn_first_open_date", text);
        EXPECT_EQ(QVNData::FirstOpenDate(), DateTime::MinValue());
        EXPECT_EQ(errors, 1);
    }
}

// A device whose own conventions put the day first and use a decimal comma.
struct DayMonthYearTime : std::time_get<char> {
    dateorder do_date_order() const override { return dmy; }
};
struct CommaDecimal : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    // Groups digits in threes, so a year written through this locale would come out as 2.026.
    std::string do_grouping() const override { return "\3"; }
};

TEST_F(QVNDataTest, LastLoadTimeWrittenUnderADayMonthYearLocaleReadsBackAsTheSameMoment) {
    // The locale takes ownership of both facets, so they are not deleted here. The global locale
    // belongs to the whole process and is put back at the end; the checks in between are EXPECT,
    // so a failed one does not skip that.
    std::locale previous = std::locale::global(
        std::locale(std::locale(std::locale::classic(), new DayMonthYearTime), new CommaDecimal));
    // Day 4 of month 3: a day-first reading would give 3 April.
    const DateTime moments[] = {*DateTime::FromParts(2026, 3, 4, 15, 14, 9), *DateTime::FromParts(2026, 12, 20, 3, 14, 49)};
    for (const auto& moment : moments) {
        QVNData::SetLastSuccessLoadDynamicID(moment);
        EXPECT_EQ(QVNData::LastSuccessLoadDynamicID(), moment) << moment.ToInvariantString();
    }
    // Holds the second moment, the last one the loop wrote.
    EXPECT_EQ(engine::Prefs::GetString("qvn_last_success_load_dynamic_id"), "12/20/2026 03:14:49");
    std::locale::global(previous);
}

TEST_F(QVNDataTest, UnreadableLastLoadTimeReadsAsNever) {
    // The second text is day-first and would need a month 20; the third is a valid ISO time, but
    // not the stored form.
    const char* texts[] = {"garbage", "20/12/2026 03:14:49", "2026-12-20T03:14:49Z"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        engine::Prefs::SetString("qvn_last_success_load_dynamic_id", text);
        EXPECT_EQ(QVNData::LastSuccessLoadDynamicID(), DateTime::MinValue());
    }
}

}  // namespace
}  // namespace qvn_data_test
