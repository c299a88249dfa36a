#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kit/firebase/FirebaseTestRig.h"
#include "platform/firebase/FirebaseAnalytics.h"

namespace firebase_analytics_test {
namespace {

using engine::LogLevel;
using nlohmann::ordered_json;
using platform::firebase::FirebaseAnalytics;
using testrig::FirebaseRig;

TEST(FirebaseAnalytics, WhatIsReceivedGoesToTheTraceAndTheEventsFileWithItsKinds) {
    FirebaseRig rig;
    FirebaseAnalytics::LogEvent("level_end", {{"level", 7}, {"duration", "43"}, {"ratio", 0.25}});
    FirebaseAnalytics::SetUserProperty("level_max", "7.0");
    FirebaseAnalytics::SetUserId("adid-1");

    // Three calls but two trace entries: the user id goes only to the file, which has three lines.
    ASSERT_EQ(rig.sent.size(), 2u);
    EXPECT_EQ(rig.sent[0]["type"], "analytics");
    EXPECT_EQ(rig.sent[0]["params"], ordered_json::parse(R"([["level",7],["duration","43"],["ratio",0.25]])"));
    // The JSON library treats 7 and 7.0 as equal, so the comparison above would not notice an
    // integer turned into a floating-point number.
    EXPECT_TRUE(rig.sent[0]["params"][0][1].is_number_integer());
    EXPECT_EQ(rig.sent[1]["name"], "level_max");
    EXPECT_EQ(rig.sent[1]["value"], "7.0");

    auto file = rig.EventsFileLines();
    ASSERT_EQ(file.size(), 3u);
    EXPECT_EQ(file[0], ordered_json::parse(
                           R"({"type":"analytics","name":"level_end","params":[["level",7],["duration","43"],["ratio",0.25]]})"));
    EXPECT_EQ(file[1], ordered_json::parse(R"({"type":"property","name":"level_max","value":"7.0"})"));
    EXPECT_EQ(file[2], ordered_json::parse(R"({"type":"user_id","value":"adid-1"})"));
}

TEST(FirebaseAnalytics, UnwritableDataFolderCostsOneErrorLineAndNoTraceLine) {
    FirebaseRig rig;
    // Neither folder exists, so the file cannot be opened. Both events still reach the trace, and
    // the two failed writes share one error.
    engine::Device::Mutable().persistentDataPath = rig.dataDir / "missing" / "folder";
    FirebaseAnalytics::LogEvent("a", {});
    FirebaseAnalytics::LogEvent("b", {});
    EXPECT_EQ(rig.SentNames(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(rig.CountLogs(LogLevel::Error, "analytics events file"), 1);
}

}  // namespace

// The events file is written without building a document; each line must
// still read exactly as the library's compact dump of the same values.
TEST(FirebaseAnalytics, EventsFileLinesAreTheLibrarysOwnDumpOfTheValues) {
    FirebaseRig rig;
    // The text with the zero byte is given its length, because building it from a plain literal
    // would stop at that byte.
    const std::vector<std::string> texts = {
        "",
        "plain",
        "quote \" and backslash \\",
        "tab\tnew line\ncarriage\rback\bfeed\f",
        std::string("nul \0 unit \x1f del \x7f", sizeof("nul \0 unit \x1f del \x7f") - 1),
        "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x9A\x8C",  // two-, three- and four-byte forms
    };
    // Values whose text form is easy to get wrong: negative zero, a whole number that must keep
    // its decimal part, large and small exponents, and the smallest positive double.
    const std::vector<double> numbers = {0.0, -0.0, 12.0, 0.1, -0.25, 1e15, 123456789012345.0, 1e-5, 5e-324, 1e300};
    for (const std::string& text : texts) {
        FirebaseAnalytics::LogEvent("text", {{"value", text}});
        FirebaseAnalytics::SetUserProperty("text", text);
    }
    for (double number : numbers) FirebaseAnalytics::LogEvent("number", {{"value", number}});
    const std::int64_t extremes[] = {INT64_MIN, -1, 0, INT64_MAX};
    for (std::int64_t number : extremes) FirebaseAnalytics::LogEvent("integer", {{"value", number}});

    std::vector<std::string> expected;
    auto event = [](std::string_view name, const ordered_json& value) {
        // The arrays are spelled out because the library would turn a braced list of name and
        // value pairs into an object.
        return ordered_json{{"type", "analytics"}, {"name", name}, {"params", ordered_json::array({ordered_json::array({"value", value})})}}.dump();
    };
    for (const std::string& text : texts) {
        // Built in the same order as the calls above, since the lists are compared position by
        // position.
        expected.push_back(event("text", text));
        expected.push_back(ordered_json{{"type", "property"}, {"name", "text"}, {"value", text}}.dump());
    }
    for (double number : numbers) expected.push_back(event("number", number));
    for (std::int64_t number : extremes) expected.push_back(event("integer", number));
    // Compares raw text, not parsed values, so a difference in spacing, escaping or number format
    // fails too.
    EXPECT_EQ(rig.EventsFileText(), expected);
}

TEST(FirebaseAnalytics, BrokenUtf8AndNonFiniteNumbersStillMakeAReadableLine) {
    FirebaseRig rig;
    struct Case {
        std::string in, out;
    };
    // Each unusable byte becomes one replacement character: the two-byte overlong form gives two
    // and the three-byte surrogate gives three. The first literal is split because the hex escape
    // would otherwise take in the letter b.
    const Case cases[] = {
        {"a\xFF" "b", "a\xEF\xBF\xBD" "b"},        // never a lead byte
        {"\xC3", "\xEF\xBF\xBD"},                  // cut short at the end
        {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},  // overlong slash
        {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // a surrogate
    };
    for (const Case& c : cases) FirebaseAnalytics::SetUserProperty("p", c.in);
    // JSON has no form for these numbers, so they are written as null.
    FirebaseAnalytics::LogEvent("n", {{"nan", std::nan("")}, {"inf", HUGE_VAL}});

    auto lines = rig.EventsFileLines();  // parsing fails the test on a broken line
    ASSERT_EQ(lines.size(), std::size(cases) + 1);
    for (std::size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(lines[i]["value"], cases[i].out) << i;
    EXPECT_EQ(lines.back()["params"], ordered_json::parse(R"([["nan",null],["inf",null]])"));
}

// The file stays open between lines; it must follow the data folder and a
// file that was removed underneath it.
TEST(FirebaseAnalytics, LinesFollowTheDataFolderAndARemovedFile) {
    FirebaseRig rig;
    FirebaseAnalytics::LogEvent("first", {});
    // Where an open file can be removed, writing on through the old handle would succeed and the
    // line would be lost. The next event has to create the file again.
    std::filesystem::remove(FirebaseAnalytics::EventsFilePath());
    FirebaseAnalytics::LogEvent("after_removal", {});
    EXPECT_EQ(rig.EventsFileLines().size(), 1u);
    EXPECT_EQ(rig.EventsFileLines().at(0)["name"], "after_removal");

    const auto other = rig.dataDir / "other";
    std::filesystem::create_directory(other);
    engine::Device::Mutable().persistentDataPath = other;
    FirebaseAnalytics::LogEvent("elsewhere", {});
    // Returning to the first folder must append: the file still holds after_removal, so "back"
    // becomes its second line.
    engine::Device::Mutable().persistentDataPath = rig.dataDir;
    FirebaseAnalytics::LogEvent("back", {});

    auto here = rig.EventsFileLines();
    ASSERT_EQ(here.size(), 2u);
    EXPECT_EQ(here[1]["name"], "back");
    std::ifstream there(other / FirebaseAnalytics::kEventsFileName);
    std::string line;
    ASSERT_TRUE(std::getline(there, line));
    EXPECT_EQ(ordered_json::parse(line)["name"], "elsewhere");
}

namespace {

// The events file stops at its size limit: the full file moves aside (one
// older file is kept) and the newest events go on in a fresh one, with no
// event lost or split between the two.
TEST(FirebaseAnalytics, AFullEventsFileIsMovedAsideAndTheNewestEventsKept) {
    FirebaseRig rig;
    const std::string padding(10000, 'p');
    // The padding alone fills the limit two and a half times, so the file has to move aside at
    // least twice and the oldest events are dropped. With a limit of 1,000,000 bytes this would be
    // 250 events.
    const int events = static_cast<int>(2.5 * FirebaseAnalytics::kMaxEventsFileBytes / padding.size());
    for (int i = 0; i < events; ++i) FirebaseAnalytics::LogEvent("padded", {{"n", i}, {"text", padding}});

    const std::filesystem::path current = FirebaseAnalytics::EventsFilePath();
    std::filesystem::path older = current;
    older += ".1";
    ASSERT_TRUE(std::filesystem::exists(older));
    EXPECT_LT(static_cast<long>(std::filesystem::file_size(current)), FirebaseAnalytics::kMaxEventsFileBytes);
    EXPECT_LT(static_cast<long>(std::filesystem::file_size(older)), FirebaseAnalytics::kMaxEventsFileBytes);

    // Reads the running number from the first parameter of each line. A line cut in two would fail
    // to parse here.
    auto numbers = [](const std::filesystem::path& file) {
        std::vector<int> out;
        std::ifstream in(file);
        for (std::string line; std::getline(in, line);) out.push_back(ordered_json::parse(line)["params"][0][1].get<int>());
        return out;
    };
    std::vector<int> kept = numbers(older);
    const std::vector<int> newest = numbers(current);
    // The older file comes first, so the joined numbers must rise by one throughout, including
    // across the gap between the files. The first number is not checked, because the earliest
    // events are gone.
    kept.insert(kept.end(), newest.begin(), newest.end());
    ASSERT_FALSE(kept.empty());
    EXPECT_EQ(kept.back(), events - 1);
    for (std::size_t i = 1; i < kept.size(); ++i) ASSERT_EQ(kept[i], kept[i - 1] + 1) << "no event lost between files";
    EXPECT_EQ(rig.CountLogs(engine::LogLevel::Error, "events file"), 0);
}

}  // namespace
}  // namespace firebase_analytics_test
