/*
 * Checks the trace file at both ends: that emitted lines reach the disk at once and stop at Close,
 * and that a running host feeds its log lines and preference writes into it. The tests write
 * through the engine's global trace, log and preferences, then read the file back and compare. An
 * open TraceFile receives whatever is emitted, with no further wiring by the test.
 */
#include "app/TraceFile.h"

#include <gtest/gtest.h>

#include "AppTestSupport.h"
#include "app/GameHost.h"
#include "engine/Log.h"
#include "engine/Prefs.h"

namespace trace_file_test {
namespace {

namespace fs = std::filesystem;

TEST(TraceFile, EachLineIsOnDiskAsSoonAsItIsEmitted) {
    apptest::ScratchDir dir;
    TraceFile trace;
    // The test never makes the folder "nested", so Open has to make it.
    ASSERT_TRUE(trace.Open(dir / "nested" / "t.jsonl"));
    engine::Trace::Emit("sound", {{"key", "CarHit"}});
    // Read while the file is still open: a killed run keeps what it wrote.
    auto lines = apptest::ReadTrace(dir / "nested" / "t.jsonl");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["type"], "sound");
    EXPECT_EQ(lines[0]["key"], "CarHit");
    EXPECT_EQ(lines[0].size(), 4u) << lines[0] << ": frame, t, type and key";

    trace.Close();
    engine::Trace::Emit("sound", {{"key", "late"}});
    EXPECT_EQ(apptest::ReadTrace(dir / "nested" / "t.jsonl").size(), 1u) << "nothing is written after Close";
}

TEST(TraceFile, OpeningWhereNoFileCanBeMadeIsOneErrorLine) {
    apptest::ScratchDir dir;
    std::vector<std::string> errors;
    int sink = engine::Log::AddSink([&errors](engine::LogLevel level, std::string_view text) {
        if (level == engine::LogLevel::Error) errors.emplace_back(text);
    });
    TraceFile trace;
    bool opened = trace.Open(dir.path());  // a folder
    // Removed before the first assertion: a failing ASSERT leaves the test at once, and the sink
    // would then point at a dead vector.
    engine::Log::RemoveSink(sink);
    EXPECT_FALSE(opened);
    EXPECT_FALSE(trace.isOpen());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("cannot write the trace file"), std::string::npos) << errors[0];
}

TEST(TraceFile, HostRoutesLogLinesAndPrefWritesIntoTheTrace) {
    apptest::ScratchDir dir;
    TraceFile trace;
    ASSERT_TRUE(trace.Open(dir / "t.jsonl"));
    {
        // The host lives in an inner block while the trace stays open past it, so a line logged
        // after the block shows whether the bridge went with the host.
        GameHostOptions options;
        options.dataDir = dir / "data";
        GameHost host(std::move(options));
        host.Open();
        engine::Prefs::SetInt("Level", 5);
        engine::Prefs::SetFloat("Volume", 0.25f);
        engine::Prefs::SetString("Name", "Ann \"the\" driver");
        engine::Prefs::DeleteKey("Name");
        engine::Log::Warning("low fuel");
        // Not UTF-8: the writer must neither throw nor drop the line.
        engine::Log::Info(std::string("bad \xff byte"));
    }
    engine::Log::Info("after the host");  // the host's bridge is gone with it
    trace.Close();

    std::vector<std::string> got;
    for (const auto& line : apptest::ReadTrace(dir / "t.jsonl")) {
        // Other types are passed over, so whatever else the host emits does not disturb the
        // comparison.
        const std::string type = line["type"];
        if (type == "pref") got.push_back("pref " + line["key"].get<std::string>() + "=" + line["value"].dump());
        if (type == "log") got.push_back("log " + line["level"].get<std::string>() + " " + line["text"].get<std::string>());
    }
    // Deleting a key is recorded as a write of null. The lone byte FF comes back as U+FFFD, which
    // is EF BF BD in UTF-8. 0.25 is exact in binary, so its text carries no rounding digits.
    const std::vector<std::string> expected = {
        "pref Level=5",
        "pref Volume=0.25",
        "pref Name=\"Ann \\\"the\\\" driver\"",
        "pref Name=null",
        "log warning low fuel",
        "log info bad \xEF\xBF\xBD byte",
    };
    EXPECT_EQ(got, expected);
}

}  // namespace
}  // namespace trace_file_test
