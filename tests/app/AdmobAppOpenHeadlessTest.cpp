// The app-open advert after the loading screen, from AdMob, in whole runs:
// loaded at AdMob, offered when the bar is full, closed by the player, and
// only then the game; with no fill the game starts without one.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "app/HeadlessRunner.h"
#include "kit/ads/AdsMediationFactory.h"
#include "platform/admob/MobileAds.h"
#include "platform/levelplay/LevelPlay.h"

namespace admob_app_open_headless_test {
namespace {

namespace fs = std::filesystem;
using apptest::LinesOfType;
using json = apptest::TraceLine;

class AdmobAppOpenHeadlessTest : public ::testing::Test {
protected:
    // A run installs the game's networks and leaves their SDK-wide state
    // (a loaded rewarded video) behind; later tests in this process must not
    // find it.
    void TearDown() override {
        QuorvaneFoundation::Ads::AdsMediationFactory::Reset();
        platform::levelplay::LevelPlay::Reset();
        platform::admob::MobileAds::Reset();
    }

    int Run(const std::string& scriptText) {
        HeadlessRunner::Options options;
        options.script = dir_.Write("script.json", scriptText);
        options.trace = dir_ / "trace.jsonl";
        options.dataDir = dir_ / "data";
        return HeadlessRunner::Run(options);
    }
    std::vector<json> Trace() const { return apptest::ReadTrace(dir_ / "trace.jsonl"); }

    // Index of the first trace line that matches, or -1.
    static long First(const std::vector<json>& lines, const std::function<bool(const json&)>& match) {
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (match(lines[i])) return static_cast<long>(i);
        return -1;
    }
    static std::function<bool(const json&)> Ad(std::string action) {
        return [action](const json& l) {
            return l.value("type", "") == "ad" && l.value("format", "") == "app_open" && l.value("action", "") == action;
        };
    }
    static std::function<bool(const json&)> Log(std::string text) {
        return [text](const json& l) {
            return l.value("type", "") == "log" && l.value("text", "").find(text) != std::string::npos;
        };
    }
    static std::function<bool(const json&)> Popup(std::string action) {
        return [action](const json& l) {
            return l.value("type", "") == "popup" && l.value("name", "") == "TestAdvert" && l.value("action", "") == action;
        };
    }
    static bool PlayGame(const json& l) { return l.value("type", "") == "event" && l.value("id", "") == "PlayGame"; }

    apptest::ScratchDir dir_;
};

TEST_F(AdmobAppOpenHeadlessTest, OnASecondStartTheAdvertFromAdmobIsShownAfterTheBarAndClosedBeforeThePlay) {
    ASSERT_EQ(Run(R"({"start": "loading", "prefs": {"Level": 1, "CountAppOpen": 1}, "steps": [
        {"until": "popup:TestAdvert", "timeout": 8}, {"wait": 3.2}, {"click": "TestAdvert/Close"},
        {"until": "event:PlayGame", "timeout": 5}]})"),
              0);
    const std::vector<json> lines = Trace();
    const long loaded = First(lines, Ad("loaded"));
    const long barFull = First(lines, Log("Loading: bar full"));
    const long shown = First(lines, Popup("show"));
    const long closed = First(lines, Popup("close"));
    const long adClosed = First(lines, Ad("closed"));
    const long play = First(lines, &PlayGame);
    ASSERT_GE(loaded, 0);
    EXPECT_EQ(lines[loaded].value("network", ""), "admob");
    ASSERT_GE(barFull, 0);
    ASSERT_GE(shown, 0);
    ASSERT_GE(closed, 0);
    ASSERT_GE(play, 0);
    EXPECT_LT(loaded, barFull);
    EXPECT_LT(barFull, shown);
    EXPECT_LT(shown, closed);
    EXPECT_LT(closed, play) << "the game waits for the advert";
    if (adClosed >= 0) {
        EXPECT_LT(adClosed, play);
    }
    // Closed by the click, not by itself: the button shows after 3 s.
    EXPECT_GE(lines[closed]["frame"].get<long>() - lines[shown]["frame"].get<long>(), 3 * 60);
}

TEST_F(AdmobAppOpenHeadlessTest, WithNoFillTheGameStartsWithoutAnAdvert) {
    ASSERT_EQ(Run(R"({"start": "loading", "prefs": {"Level": 1, "CountAppOpen": 1},
        "sandbox": {"admob": {"fill": 0}},
        "steps": [{"until": "event:PlayGame", "timeout": 8}, {"wait": 0.5}]})"),
              0);
    const std::vector<json> lines = Trace();
    EXPECT_GE(First(lines, Ad("load_failed")), 0);
    EXPECT_LT(First(lines, Popup("show")), 0) << "no advert was shown";
    const long play = First(lines, &PlayGame);
    ASSERT_GE(play, 0);
    // A failed app-open load lets the bar finish early, after its 2 s minimum
    // and before its 5 s maximum.
    EXPECT_GE(lines[play]["frame"].get<long>(), 2 * 60);
    EXPECT_LT(lines[play]["frame"].get<long>(), 5 * 60);
}

TEST_F(AdmobAppOpenHeadlessTest, AnSdkThatNeverStartsCostsOneWarningAndTheGameStartsAfterTheFullBar) {
    ASSERT_EQ(Run(R"({"start": "loading", "prefs": {"Level": 1, "CountAppOpen": 1},
        "sandbox": {"admob": {"initialization_completes": false}},
        "steps": [{"until": "event:PlayGame", "timeout": 8}, {"wait": 0.5}]})"),
              0);
    const std::vector<json> lines = Trace();
    long warnings = 0;
    for (const auto& l : LinesOfType(lines, "log")) {
        warnings += l.value("level", "") == "warning" && l.value("text", "").find("admob") != std::string::npos;
    }
    EXPECT_EQ(warnings, 1);
    EXPECT_LT(First(lines, Ad("loaded")), 0);
    EXPECT_LT(First(lines, Popup("show")), 0);
    const long play = First(lines, &PlayGame);
    ASSERT_GE(play, 0);
    EXPECT_GE(lines[play]["frame"].get<long>(), 5 * 60) << "nothing loaded and nothing failed: the whole 5 s";
}

}  // namespace
}  // namespace admob_app_open_headless_test
