// A loading start with broken pieces still reaches play: a loading layout that
// cannot be used costs one error line and the bar, and a Firebase stand-in
// whose dependency check fails does not hold the screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "app/HeadlessRunner.h"

namespace loading_start_bad_input_test {
namespace {

namespace fs = std::filesystem;
using apptest::LinesOfType;
using json = apptest::TraceLine;

// One broken start. The layout and the sandbox are independent, and a null member leaves that part
// as it normally is.
struct BadInputCase {
    const char* name;
    const char* layout;   // Layouts/Loading.json in an overlay; null: the built-in one
    const char* sandbox;  // the script's sandbox member; null: none
    // A piece of the one error line the run may log.
    const char* expectedError;
    bool barShown;
};

class LoadingStartBadInput : public ::testing::TestWithParam<BadInputCase> {};

// Runs the whole game headless from a generated script, then judges the start from the trace it
// wrote: the number of error lines, and the frames at which the bar filled and play began.
TEST_P(LoadingStartBadInput, ReachesPlayWithOneErrorLine) {
    const BadInputCase& c = GetParam();
    apptest::ScratchDir dir;
    HeadlessRunner::Options options;
    // The overlay folder mirrors the asset tree, so the file has to sit at the same relative path
    // as the layout it replaces.
    if (c.layout) {
        fs::create_directories(dir / "overlay/Layouts");
        dir.Write("overlay/Layouts/Loading.json", c.layout);
        options.assetOverlays = {dir / "overlay"};
    }
    // The pieces join into one JSON object; the optional sandbox member brings its own trailing
    // comma, and "steps" closes the object.
    std::string script = R"({"prefs": {"Level": 1}, )";
    if (c.sandbox) script += std::string(R"("sandbox": )") + c.sandbox + ", ";
    script += R"("steps": [{"until": "event:PlayGame", "timeout": 8}]})";
    options.script = dir.Write("script.json", script);
    options.trace = dir / "trace.jsonl";
    options.dataDir = dir / "data";
    ASSERT_EQ(HeadlessRunner::Run(options), 0) << c.name;

    const std::vector<json> lines = apptest::ReadTrace(options.trace);
    int errors = 0, matching = 0;
    // -1 means not seen, as 0 could be a real frame.
    long playFrame = -1, barFullFrame = -1;
    for (const auto& l : LinesOfType(lines, "log")) {
        const std::string text = l.value("text", "");
        if (l.value("level", "") == "error") {
            ++errors;
            matching += text.find(c.expectedError) != std::string::npos;
        }
        if (text.find("Loading: bar full") != std::string::npos) barFullFrame = l["frame"].get<long>();
    }
    for (const auto& l : LinesOfType(lines, "event"))
        if (l["id"] == "PlayGame" && playFrame < 0) playFrame = l["frame"].get<long>();
    // The two counts together say that there is one error and that it is the expected one.
    EXPECT_EQ(errors, 1) << c.name;
    EXPECT_EQ(matching, 1) << c.name << ": the error names the cause";
    // The "bar full" line is required even in the cases where no bar is shown, and play may not
    // begin before it.
    ASSERT_GE(barFullFrame, 0);
    ASSERT_GE(playFrame, barFullFrame);
    // At 60 frames a second 2 s is 120 frames, so the bar may not be full before frame 127.
    if (c.barShown) EXPECT_GE(barFullFrame, 7 + 120) << "a first start fills for at least 2 s";
    else EXPECT_LE(playFrame, 12) << "no bar: the game is let in once the steps have run";
}

constexpr BadInputCase kBadInputCases[] = {
    {"LayoutNotJson", "{ not json", nullptr, "Layouts/Loading", false},
    {"LayoutWithoutBar", R"({"name": "Loading", "active": true, "canvas": {}, "type": "image"})", nullptr,
     "sliderLoad", false},
    {"FirebaseDependenciesMissing", nullptr, R"({"firebase": {"dependency_status": "unavailable_missing"}})",
     "Firebase dependencies", true},
};

// The case name ends the test's name, so it must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(LoadingStart, LoadingStartBadInput, ::testing::ValuesIn(kBadInputCases),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

}  // namespace
}  // namespace loading_start_bad_input_test
