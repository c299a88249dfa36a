/*
 * Checks the level and text that QVDebug hands to the engine log, by hanging a temporary sink on
 * engine::Log around the calls under test. The table-driven part makes one call per case and
 * compares the whole captured list, so an extra line fails as surely as a wrong or missing one. A
 * separate test feeds in format strings that cannot be formatted, which have to end as error lines
 * and not as exceptions.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Log.h"
#include "ui/kit/QVDebug.h"

namespace qv_debug_test {
namespace {

using QuorvaneFoundation::Util::QVDebug;

struct Line {
    engine::LogLevel level;
    std::string text;
    bool operator==(const Line&) const = default;
};

struct LogCase {
    const char* name;
    std::function<void()> write;
    std::vector<Line> expected;
};

// Cases print by name in test lists and failure messages, not as bytes.
void PrintTo(const LogCase& c, std::ostream* os) { *os << c.name; }

class QVDebugLines : public ::testing::TestWithParam<LogCase> {};

TEST_P(QVDebugLines, WriteOneLineWithTheKitMarkup) {
    std::vector<Line> lines;
    // The sink holds `lines` by reference, so it must be removed again before this function
    // returns.
    int sink = engine::Log::AddSink(
        [&lines](engine::LogLevel level, std::string_view text) { lines.push_back({level, std::string(text)}); });
    GetParam().write();
    engine::Log::RemoveSink(sink);
    EXPECT_EQ(lines, GetParam().expected);
}

using engine::LogLevel;
// Expected lists hold exactly one line each. In FormatByIndex the arguments are "first" as 0 and 2
// as 1, so "{1} after {0}" gives "2 after first"; doubled braces come out as single ones.
const LogCase kLogCases[] = {
    {"Plain", [] { QVDebug::Log("ads ready"); }, {{LogLevel::Info, "ads ready"}}},
    {"AbsentMessageIsEmpty", [] { QVDebug::Log(static_cast<const char*>(nullptr)); }, {{LogLevel::Info, ""}}},
    {"Error", [] { QVDebug::LogError("load failed"); }, {{LogLevel::Error, "<color=red>load failed</color>"}}},
    {"Warning", [] { QVDebug::LogWarning("slow"); }, {{LogLevel::Warning, "<color=yellow>WARNING: slow</color>"}}},
    {"FormatByIndex", [] { QVDebug::LogFormat("{1} after {0}", "first", 2); }, {{LogLevel::Info, "2 after first"}}},
    {"FormatWithoutArguments", [] { QVDebug::LogFormat("no {{args}}"); }, {{LogLevel::Info, "no {args}"}}},
};

INSTANTIATE_TEST_SUITE_P(QVDebug, QVDebugLines, ::testing::ValuesIn(kLogCases),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST(QVDebug, BadFormatLogsOneErrorInsteadOfThrowing) {
    std::vector<Line> lines;
    int sink = engine::Log::AddSink(
        [&lines](engine::LogLevel level, std::string_view text) { lines.push_back({level, std::string(text)}); });
    // Index 3 needs four arguments and only one is given; the next call leaves a brace open. Each
    // must log one error, hence two lines.
    EXPECT_NO_THROW(QVDebug::LogFormat("{3} of {0}", "one"));
    EXPECT_NO_THROW(QVDebug::LogFormat("unclosed {", 1));
    engine::Log::RemoveSink(sink);
    ASSERT_EQ(lines.size(), 2u);
    for (const Line& line : lines) {
        EXPECT_EQ(line.level, engine::LogLevel::Error);
        EXPECT_NE(line.text.find("bad log format"), std::string::npos) << line.text;
    }
}

}  // namespace
}  // namespace qv_debug_test
