/*
 * Checks how remote settings travel from a JSON file standing for the server to the values a
 * reader sees. One test covers text conversion on its own; the others drive the default instance
 * through a rig that holds the server file, runs until a callback has come, and counts log lines.
 * Data moves in steps: defaults give keys their types, a fetch reads the file and reports success
 * or failure, and an activation makes the fetched values visible. The completion flags are atomic,
 * so a callback may set them from whichever thread it runs on.
 */
#include <gtest/gtest.h>

#include <atomic>

#include "kit/firebase/FirebaseTestRig.h"
#include "platform/firebase/ConfigValue.h"
#include "platform/firebase/FirebaseRemoteConfig.h"

namespace firebase_remote_config_test {
namespace {

using engine::LogLevel;
using platform::firebase::ConfigValue;
using platform::firebase::FetchStatus;
using platform::firebase::FirebaseRemoteConfig;
using platform::firebase::ValueSource;
using testrig::FirebaseRig;

// One text and what each reader must make of it. A text that doesn't fit a reader gives false or
// zero, not an error.
struct Conversion {
    const char* text;
    bool asBool;
    std::int64_t asLong;
    double asDouble;
};

// The whole text has to fit the type: "30s" is 0 for both number readers, and "2.5" is 2.5 as a
// double but 0 as an integer, not 2. Only "1" among the numbers here reads as true; "30" and "-7"
// are false.
TEST(ConfigValue, ReadsTextAsEachTypeByTheServiceRules) {
    const Conversion cases[] = {
        {"true", true, 0, 0.0},  {"ON", true, 0, 0.0},      {"1", true, 1, 1.0},    {"0", false, 0, 0.0},
        {"30", false, 30, 30.0}, {"2.5", false, 0, 2.5},    {"-7", false, -7, -7.0}, {"", false, 0, 0.0},
        {"30s", false, 0, 0.0},  {"false", false, 0, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ConfigValue value(c.text, ValueSource::RemoteValue);
        EXPECT_EQ(value.BooleanValue(), c.asBool);
        EXPECT_EQ(value.LongValue(), c.asLong);
        EXPECT_DOUBLE_EQ(value.DoubleValue(), c.asDouble);
        EXPECT_EQ(value.StringValue(), c.text);
    }
}

class FirebaseRemoteConfigTest : public ::testing::Test {
protected:
    // Declared before config, so the rig is already built when the default instance is asked for.
    FirebaseRig rig;
    FirebaseRemoteConfig& config = FirebaseRemoteConfig::DefaultInstance();

    // Sets a default of each type the tests need. The types matter as much as the values, because
    // a fetched value is later checked against the type of its default.
    void SetDefaults() {
        std::atomic<bool> done{false};
        config.SetDefaultsAsync({{"seconds", std::int64_t{10}},
                                 {"interval", std::int64_t{120}},
                                 {"flag", false},
                                 {"ratio", 2.0},
                                 {"name", std::string("a")}},
                                [&done] { done = true; });
        ASSERT_TRUE(rig.RunUntil([&] { return done.load(); }));
    }
    // The counter starts at -1 for no answer yet, then becomes 1 or 0. The result is false both
    // when the fetch fails and when no answer comes before the rig gives up. Ten minutes is the
    // age up to which an earlier fetch is reused.
    bool Fetch() {
        std::atomic<int> completed{-1};
        config.FetchAsync(std::chrono::minutes(10), [&completed](bool ok) { completed = ok ? 1 : 0; });
        return rig.RunUntil([&] { return completed.load() >= 0; }) && completed.load() == 1;
    }
    // Waits only for the callback to come; the bool it carries is ignored.
    void Activate() {
        std::atomic<bool> done{false};
        config.ActivateAsync([&done](bool) { done = true; });
        ASSERT_TRUE(rig.RunUntil([&] { return done.load(); }));
    }
};

TEST_F(FirebaseRemoteConfigTest, FetchedValuesShowOnlyAfterActivation) {
    SetDefaults();
    rig.WriteServerFile(R"({"seconds": 30, "ratio": 3, "unknown_to_app": "x"})");
    ASSERT_TRUE(Fetch());
    EXPECT_EQ(config.Info().LastFetchStatus, FetchStatus::Success);
    // The fetch has succeeded, yet the reader still gets the default 10 until the activation
    // below.
    EXPECT_EQ(config.GetValue("seconds").LongValue(), 10);

    Activate();
    EXPECT_EQ(config.GetValue("seconds").LongValue(), 30);
    EXPECT_EQ(config.GetValue("seconds").Source(), ValueSource::RemoteValue);
    EXPECT_DOUBLE_EQ(config.GetValue("ratio").DoubleValue(), 3.0) << "a whole number fits a float default";
    EXPECT_EQ(config.GetValue("unknown_to_app").StringValue(), "x");
    // The server file doesn't mention "flag", so its default remains. "never_set" has neither a
    // server value nor a default, which gives the third source.
    EXPECT_EQ(config.GetValue("flag").Source(), ValueSource::DefaultValue);
    EXPECT_EQ(config.GetValue("never_set").Source(), ValueSource::StaticValue);
    EXPECT_GT(config.Info().FetchTimeUnixMs, 0);
}

TEST_F(FirebaseRemoteConfigTest, AbsentServerFileIsASuccessfulFetchWithNoValues) {
    SetDefaults();
    ASSERT_TRUE(Fetch());
    Activate();
    EXPECT_EQ(config.Info().LastFetchStatus, FetchStatus::Success);
    EXPECT_EQ(config.GetValue("seconds").LongValue(), 10);
    EXPECT_EQ(rig.CountLogs(LogLevel::Error, ""), 0);
}

TEST_F(FirebaseRemoteConfigTest, ValuesOfTheWrongTypeAreLeftOutOneLineEach) {
    SetDefaults();
    // A fraction is no integer: 15.5 must not reach an integer reader, which
    // would make it 0.
    rig.WriteServerFile(
        R"({"seconds": "thirty", "interval": 15.5, "flag": 1, "ratio": 2.5, "name": 5, "seconds_ok": 4, "list": [1]})");
    ASSERT_TRUE(Fetch());
    Activate();
    EXPECT_EQ(config.Info().LastFetchStatus, FetchStatus::Success);
    EXPECT_EQ(config.GetValue("seconds").LongValue(), 10);
    EXPECT_EQ(config.GetValue("interval").LongValue(), 120);
    EXPECT_EQ(config.GetValue("interval").Source(), ValueSource::DefaultValue);
    EXPECT_FALSE(config.GetValue("flag").BooleanValue());
    EXPECT_EQ(config.GetValue("name").StringValue(), "a");
    EXPECT_DOUBLE_EQ(config.GetValue("ratio").DoubleValue(), 2.5);
    // The five are seconds, interval, flag, name and list. A list is refused even though that key
    // has no default, while "seconds_ok" has no default either and its plain number passes.
    EXPECT_EQ(rig.CountLogs(LogLevel::Error, "wrong type"), 5);
    // The closing quote in the search text keeps "seconds_ok" from matching.
    EXPECT_EQ(rig.CountLogs(LogLevel::Error, "\"seconds\""), 1);
    EXPECT_EQ(rig.CountLogs(LogLevel::Error, "\"interval\" has the wrong type (15.5)"), 1);
}

TEST_F(FirebaseRemoteConfigTest, ManyValuesOfTheWrongTypeAreCountedInOneLineAfterTheFirstFew) {
    SetDefaults();
    std::string document = R"({"seconds": 4)";
    for (int i = 0; i < 2000; ++i) document += ", \"list" + std::to_string(i) + "\": [" + std::to_string(i) + "]";
    rig.WriteServerFile(document + "}");
    ASSERT_TRUE(Fetch());
    Activate();
    EXPECT_EQ(config.GetValue("seconds").LongValue(), 4) << "the good value is still taken";
    // Five values get a line each and one summary line counts the rest: 2000 - 5 = 1995.
    EXPECT_EQ(rig.CountLogs(LogLevel::Error, "wrong type"), 6);
    EXPECT_EQ(rig.CountLogs(LogLevel::Error, "and 1995 more"), 1);
}

TEST(FirebaseRemoteConfigServer, UnreadableServerFileFailsTheFetchWithOneLine) {
    // Broken syntax, two documents whose top level is no object, a number beyond the range of a
    // double, and brackets nested 100000 deep.
    const std::string documents[] = {"{ not json", "[1, 2]", "42", "{\"n\": 1e400}",
                                     "{\"x\": " + std::string(100000, '[') + std::string(100000, ']') + "}"};
    for (const std::string& document : documents) {
        // Cuts the trace to 20 characters, since the last document is over 200000 long.
        SCOPED_TRACE(document.substr(0, 20));
        // A new rig for each document, so the count of one error line starts afresh each time.
        FirebaseRig local;
        FirebaseRemoteConfig& c = FirebaseRemoteConfig::DefaultInstance();
        local.WriteServerFile(document);
        std::atomic<int> completed{-1};
        c.FetchAsync(std::chrono::minutes(10), [&completed](bool ok) { completed = ok ? 1 : 0; });
        ASSERT_TRUE(local.RunUntil([&] { return completed.load() >= 0; }));
        EXPECT_EQ(c.Info().LastFetchStatus, FetchStatus::Failure);
        EXPECT_EQ(local.CountLogs(LogLevel::Error, "remote_config.json"), 1);
    }
}

TEST_F(FirebaseRemoteConfigTest, FetchWithinTheCacheAgeDoesNotAskTheServerAgain) {
    SetDefaults();
    rig.WriteServerFile(R"({"seconds": 30})");
    ASSERT_TRUE(Fetch());
    rig.WriteServerFile(R"({"seconds": 40})");
    // The second fetch also reports success, but it is answered from the first one, so 30 is
    // activated and the 40 now in the file is not seen.
    ASSERT_TRUE(Fetch());
    Activate();
    EXPECT_EQ(config.GetValue("seconds").LongValue(), 30);
}

}  // namespace
}  // namespace firebase_remote_config_test
