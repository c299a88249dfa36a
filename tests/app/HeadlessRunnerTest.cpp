// Whole runs through HeadlessRunner::Run: script file in, exit code and
// trace file out, preferences in the data folder.
#include "app/HeadlessRunner.h"

#include <algorithm>
#include <set>

#include <functional>

#include <gtest/gtest.h>

#include "AppTestSupport.h"
#include "app/GameHost.h"
#include "engine/Device.h"
#include "engine/Prefs.h"
#include "engine/Scene.h"

namespace headless_runner_test {
namespace {

namespace fs = std::filesystem;
using apptest::LinesOfType;
using json = apptest::TraceLine;

// Each test gets its own scratch folder through the fixture, and the script, trace and data folder
// sit under it at fixed paths. Repeated runs within one test therefore meet the same data folder,
// while separate tests share nothing on disk. What a run leaves in process-wide state, such as
// preferences, device facts and hooks, is not covered by this and is put back by the test that
// touches it.
class HeadlessRunnerTest : public ::testing::Test {
protected:
    // Overwrites script.json with the given text and returns the run's exit code. The data folder
    // is kept between calls, so a second call starts from the first one's preferences. Tests that
    // need a seed, an asset overlay or a different path fill in the options themselves.
    int Run(const std::string& scriptText) {
        HeadlessRunner::Options options;
        options.script = dir_.Write("script.json", scriptText);
        options.trace = tracePath();
        options.dataDir = dataDir();
        return HeadlessRunner::Run(options);
    }
    fs::path tracePath() const { return dir_ / "trace.jsonl"; }
    fs::path dataDir() const { return dir_ / "data"; }
    // Reads the file again on each call, so it shows the latest run and is only useful after one.
    std::vector<json> Trace() const { return apptest::ReadTrace(tracePath()); }

    // Returns the first snapshot with the label. A missing one is recorded as a failure without
    // stopping the test, and the caller gets an empty object to carry on with.
    static json SnapshotLabelled(const std::vector<json>& lines, const std::string& label) {
        for (const auto& l : LinesOfType(lines, "snapshot"))
            if (l.value("label", "") == label) return l;
        ADD_FAILURE() << "no snapshot " << label;
        return json::object();
    }

    apptest::ScratchDir dir_;
};

TEST_F(HeadlessRunnerTest, StoresThePrefsBeforeTheGameAndTracesEachWrite) {
    ASSERT_EQ(Run(R"({"start": "game", "prefs": {"Level": 4, "Name": "Ann"}, "steps": [{"wait": 0.5}]})"), 0);

    std::vector<json> prefs = LinesOfType(Trace(), "pref");
    json expectedLevel = {{"key", "Level"}, {"value", 4}};
    json expectedName = {{"key", "Name"}, {"value", "Ann"}};
    // The first line with the wanted key and value decides: it must carry frame 0, and a later
    // repeat of the same write neither helps nor harms.
    auto has = [&](const json& want) {
        for (const auto& p : prefs)
            if (p["key"] == want["key"] && p["value"] == want["value"]) return p["frame"] == 0;
        return false;
    };
    EXPECT_TRUE(has(expectedLevel)) << "Level written in frame 0";
    EXPECT_TRUE(has(expectedName)) << "Name written in frame 0";

    // The trace shows only that the writes were announced. Opening the store again from the data
    // folder shows that they reached the disk.
    ASSERT_TRUE(engine::Prefs::Open(dataDir()));
    EXPECT_EQ(engine::Prefs::GetInt("Level"), 4);
    EXPECT_EQ(engine::Prefs::GetString("Name"), "Ann");
    engine::Prefs::Close();
}

TEST_F(HeadlessRunnerTest, ARunGivesTheProcessItsDataFolderBack) {
    // The run's folder may be removed as soon as the run returns; what logs
    // an analytics event after that must not try to write there.
    const fs::path before = dir_ / "process-data";
    // Set before the run so that there is a value to give back. The run works in dataDir()
    // meanwhile, which the events file below proves, and this path must be in place again
    // afterwards.
    engine::Device::Mutable().persistentDataPath = before;
    ASSERT_EQ(Run(R"({"start": "game", "steps": [{"wait": 0.1}]})"), 0);
    EXPECT_TRUE(fs::exists(dataDir() / "firebase_events.jsonl")) << "the run wrote into its own folder";
    EXPECT_EQ(engine::Device::facts().persistentDataPath, before);
    // The device facts belong to the whole process, so they are reset here or later tests would
    // inherit this scratch path.
    engine::Device::Reset();
}

TEST_F(HeadlessRunnerTest, WaitRunsThatManySecondsOfGameTime) {
    ASSERT_EQ(Run(R"({"start": "game", "steps": [{"snapshot": "a"}, {"wait": 1.5}, {"snapshot": "b"}, {"wait": 0}, {"snapshot": "c"}]})"),
              0);
    std::vector<json> lines = Trace();
    json a = SnapshotLabelled(lines, "a"), b = SnapshotLabelled(lines, "b"), c = SnapshotLabelled(lines, "c");
    EXPECT_NEAR(b["t"].get<double>() - a["t"].get<double>(), 1.5, 1e-9);
    // At 60 frames a second, 1.5 s is 90 frames. The wait of 0 takes no frame at all, so snapshot
    // c lands in the same frame as b.
    EXPECT_EQ(b["frame"].get<int>() - a["frame"].get<int>(), 90);
    EXPECT_EQ(c["frame"], b["frame"]);
}

TEST_F(HeadlessRunnerTest, EveryTraceLineStartsWithFrameTimeAndType) {
    // The event never comes, so the run ends with exit code 1. That is intended: the timeout adds
    // a log line to the pref and snapshot lines, and the check on the seen types needs all three.
    ASSERT_EQ(Run(R"({"start": "game", "prefs": {"Level": 1}, "steps": [{"wait": 0.1}, {"snapshot": "s"}, {"until": "event:X", "timeout": 0.1}]})"),
              1);
    std::vector<json> lines = Trace();
    ASSERT_GE(lines.size(), 3u);
    std::set<std::string> types;
    for (const auto& line : lines) {
        ASSERT_TRUE(line.is_object() && line.size() >= 3) << line;
        // Walks the keys in iteration order, which matches the written order only while the JSON
        // type keeps insertion order. With sorted keys, a snapshot's "label" would come between
        // "frame" and "t" and this would fail.
        auto it = line.begin();
        EXPECT_EQ(it.key(), "frame") << line;
        EXPECT_TRUE(it->is_number_integer()) << line;
        ++it;
        EXPECT_EQ(it.key(), "t") << line;
        EXPECT_TRUE(it->is_number()) << line;
        ++it;
        EXPECT_EQ(it.key(), "type") << line;
        types.insert(it->get<std::string>());
    }
    EXPECT_TRUE(types.count("pref") && types.count("snapshot") && types.count("log")) << "seen: " << json(types);
}

TEST_F(HeadlessRunnerTest, AnUntilThatTimesOutFailsAndKeepsTheTrace) {
    int code = Run(R"({"start": "game", "steps": [{"wait": 0.25}, {"snapshot": "before"}, {"until": "event:Never", "timeout": 2}, {"snapshot": "after"}]})");
    EXPECT_EQ(code, 1);

    std::vector<json> lines = Trace();
    EXPECT_EQ(SnapshotLabelled(lines, "before")["label"], "before");
    EXPECT_TRUE(LinesOfType(lines, "snapshot").size() == 1) << "nothing runs after the failed step";

    std::vector<json> errors;
    for (const auto& l : LinesOfType(lines, "log"))
        if (l["level"] == "error") errors.push_back(l);
    // The game may log errors of its own; the run's failure is the last one.
    ASSERT_FALSE(errors.empty());
    // Steps are counted from 1 in the message: the wait is step 1, the snapshot step 2 and the
    // until step 3.
    const json& failure = errors.back();
    EXPECT_NE(failure["text"].get<std::string>().find("step 3 (until \"event:Never\"): timed out after 2 s"),
              std::string::npos)
        << failure;
    // 0.25 s of waiting plus the 2 s timeout puts the failure at 2.25 s of game time.
    EXPECT_NEAR(failure["t"].get<double>(), 2.25, 1e-9);
}

TEST_F(HeadlessRunnerTest, ABadScriptFailsWithOneClearErrorLine) {
    struct Case {
        const char* name;
        const char* text;  // null: no script file at all
        const char* expected;
    };
    const Case cases[] = {
        {"unknown step", R"({"start": "game", "steps": [{"wait": 0.1}, {"fly": 1}]})", "step 2: unknown step \"fly\""},
        {"bad JSON", R"({"start": "game", "steps": [)", "not valid JSON"},
        {"missing file", nullptr, "no such script file"},
        {"unknown start", R"({"start": "home", "steps": []})", "\"start\" must be \"loading\" or \"game\", not \"home\""},
        {"unknown network", R"({"start": "game", "steps": [{"network": "wifi"}]})", "step 1: network needs \"offline\" or \"online\""},
        {"negative app_pause", R"({"start": "game", "steps": [{"wait": 0}, {"app_pause": -3}]})", "step 2: app_pause needs a number"},
    };
    for (const auto& c : cases) {
        HeadlessRunner::Options options;
        // A null text points at a name that is never written. Reusing script.json would find the
        // file left by the case before.
        options.script = c.text ? dir_.Write("script.json", c.text) : dir_ / "missing.json";
        options.trace = tracePath();
        options.dataDir = dataDir();
        EXPECT_EQ(HeadlessRunner::Run(options), 1) << c.name;

        // The cases share one trace path, so the last log line is the one that belongs to the run
        // just made.
        std::vector<json> logs = LinesOfType(Trace(), "log");
        ASSERT_FALSE(logs.empty()) << c.name << ": the error line is in the trace";
        EXPECT_EQ(logs.back()["level"], "error") << c.name;
        EXPECT_NE(logs.back()["text"].get<std::string>().find(c.expected), std::string::npos)
            << c.name << ": " << logs.back();
        EXPECT_TRUE(LinesOfType(Trace(), "snapshot").empty()) << c.name << ": nothing was played";
    }
}

// A script starts where the app starts: on the loading screen, which counts
// the open, starts the kit and Firebase once, and lets the game (and its
// PlayGame) in only when the bar is full.
TEST_F(HeadlessRunnerTest, ALoadingStartCountsTheOpenStartsTheKitAndPlaysOnlyAfterTheBar) {
    // The app-open advert offered at the end closes itself, so the run shows
    // the loading alone (its own test closes it by hand).
    ASSERT_EQ(Run(R"({"prefs": {"Level": 1}, "sandbox": {"admob": {"close_after": 0.5}},
                      "steps": [{"until": "event:PlayGame", "timeout": 8}, {"wait": 0.5}]})"),
              0);
    const std::vector<json> lines = Trace();
    // Gives the position of the first matching line in the trace, or -1. Comparing positions
    // orders events more finely than frame numbers, since lines written in the same frame still
    // follow one another.
    auto first = [&](const std::function<bool(const json&)>& match) {
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (match(lines[i])) return static_cast<long>(i);
        return -1L;
    };
    // The text is copied into the returned lambda, which outlives the argument it was made from.
    auto logSays = [](std::string text) {
        return [text](const json& l) {
            return l.value("type", "") == "log" && l.value("text", "").find(text) != std::string::npos;
        };
    };
    // Type and key are tested before l["value"] is read, because only lines that carry that key
    // may be indexed this way on a const object.
    const long counted = first([](const json& l) {
        return l.value("type", "") == "pref" && l.value("key", "") == "CountAppOpen" && l["value"] == 1;
    });
    const long kitStart = first(logSays("QuorvaneSDK: "));
    const long firebase = first(logSays("Firebase: services initialized"));
    const long barFull = first(logSays("Loading: bar full"));
    const long playGame = first([](const json& l) { return l.value("type", "") == "event" && l["id"] == "PlayGame"; });
    // These must stop the test. A -1 would count as earlier than everything in the comparisons
    // below, and playGame is used as an index into the lines.
    ASSERT_GE(counted, 0);
    ASSERT_GE(kitStart, 0);
    ASSERT_GE(firebase, 0);
    ASSERT_GE(barFull, 0);
    ASSERT_GE(playGame, 0);
    EXPECT_LT(counted, firebase);
    EXPECT_LT(kitStart, firebase) << "the kit starts with the scene, before the screen's steps";
    EXPECT_LT(firebase, barFull);
    EXPECT_LT(barFull, playGame);
    // A first start: at least the 2 s minimum of bar after the seven steps.
    EXPECT_GE(lines[playGame]["frame"].get<long>(), 7 + 120);

    long firebaseStarts = 0;
    for (const auto& l : lines) firebaseStarts += logSays("Firebase: services initialized")(l);
    EXPECT_EQ(firebaseStarts, 1) << "Firebase starts once";
}

// The sandbox and the epoch reach the stand-ins and the kit: a sandbox that
// breaks Firebase's dependency check is reported by the kit, and the
// remote-config fetch is stamped on the script's epoch.
TEST_F(HeadlessRunnerTest, TheScriptsSandboxAndEpochReachTheKit) {
    // Reads the trace anew at each call, so the same helper serves both runs below and reports on
    // the one that finished last.
    auto texts = [this] {
        std::vector<std::string> out;
        for (const auto& l : LinesOfType(Trace(), "log")) out.push_back(l["text"].get<std::string>());
        return out;
    };
    auto has = [](const std::vector<std::string>& lines, const std::string& part) {
        for (const auto& l : lines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    };
    ASSERT_EQ(Run(R"({"start": "game", "epoch": "2030-06-15T08:00:00Z", "steps": [{"wait": 1}]})"), 0);
    EXPECT_TRUE(has(texts(), "Last fetch time 06/15/2030 08:00:00.")) << "fetched within the first second";

    // With the dependency check failing, the fetch must not complete either, so the absence of
    // "Remote data loaded" matters as much as the error line.
    ASSERT_EQ(Run(R"({"start": "game", "sandbox": {"firebase": {"dependency_status": "unavailable_missing"}}, "steps": [{"wait": 1}]})"),
              0);
    EXPECT_TRUE(has(texts(), "Could not resolve all Firebase dependencies: UnavailableMissing"));
    EXPECT_FALSE(has(texts(), "Remote data loaded"));
}

TEST_F(HeadlessRunnerTest, ABrokenSandboxFileIsNamedOnceAndThePlayGoesOnWithDefaults) {
    // The sandbox file has to be there before the run starts, so the test makes the data folder
    // itself.
    fs::create_directories(dataDir());
    dir_.Write("data/sandbox.json", R"({"firebase": {"fetch_latency": "soon"}, "adjustt": {}})");
    ASSERT_EQ(Run(R"({"start": "game", "steps": [{"wait": 1}, {"snapshot": "played"}]})"), 0);
    std::vector<std::string> errors;
    bool fetched = false;
    for (const auto& l : LinesOfType(Trace(), "log")) {
        const std::string text = l["text"].get<std::string>();
        if (l["level"] == "error") errors.push_back(text);
        fetched = fetched || text.find("Remote data loaded") != std::string::npos;
    }
    // Both messages begin with the full path of the file, so the expected texts are built from it.
    const std::string file = (dataDir() / "sandbox.json").string();
    ASSERT_EQ(errors.size(), 2u);
    // The known list grows with every vendor stand-in; it must name the vendors.
    EXPECT_EQ(errors[0].rfind(file + ": no stand-in is called \"adjustt\"; its section is ignored (known: ", 0), 0u)
        << errors[0];
    EXPECT_NE(errors[0].find("firebase"), std::string::npos) << errors[0];
    // The faulty value falls back to 0.4 s, which fits inside the script's 1 s wait. That is why
    // the fetch is expected to have finished.
    EXPECT_EQ(errors[1], file + ": firebase.fetch_latency must be a number of seconds from 0, not \"soon\"; using 0.4");
    EXPECT_TRUE(fetched) << "the default latency fetched within the second";
    EXPECT_EQ(LinesOfType(Trace(), "snapshot").size(), 1u);
}

TEST_F(HeadlessRunnerTest, ATraceFileThatCannotBeMadeFailsTheRun) {
    HeadlessRunner::Options options;
    options.script = dir_.Write("script.json", R"({"start": "game", "steps": []})");
    // No folder can be made beneath a regular file, so opening the trace must fail. The script has
    // no steps, which leaves the trace as the only reason for exit code 1.
    options.trace = dir_.Write("blocker", "") / "trace.jsonl";  // a file where a folder should be
    options.dataDir = dataDir();
    EXPECT_EQ(HeadlessRunner::Run(options), 1);
}

TEST_F(HeadlessRunnerTest, ABrokenLevelFileEndsThePlayWithOneLineNamingTheFile) {
    const fs::path overlay = dir_ / "overlay";
    fs::create_directories(overlay / "Jsons");
    const fs::path level = dir_.Write("overlay/Jsons/Level1.json", "{\"LevelData\": {\"CarInfo\": [\n");
    HeadlessRunner::Options options;
    options.script = dir_.Write("script.json", R"({"start": "game", "prefs": {"Level": 1},
        "steps": [{"wait": 1}, {"until": "popup:PopupWin", "timeout": 600}]})");
    options.trace = tracePath();
    options.dataDir = dataDir();
    // The overlay's Jsons/Level1.json is used in place of the shipped level 1, which the script
    // selects through its Level preference.
    options.assetOverlays = {overlay};
    EXPECT_EQ(HeadlessRunner::Run(options), 1);

    std::vector<std::string> errors;
    int lastFrame = 0;
    for (const auto& l : Trace()) {
        lastFrame = std::max(lastFrame, l.value("frame", 0));
        if (l.value("type", "") == "log" && l["level"] == "error") errors.push_back(l["text"]);
    }
    ASSERT_EQ(errors.size(), 1u) << testing::PrintToString(errors);
    EXPECT_NE(errors[0].find(level.string()), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("line 2"), std::string::npos) << "the position of the fault: " << errors[0];
    // 120 frames are 2 s. Sitting out the until step would take about 36000 frames more.
    EXPECT_LT(lastFrame, 120) << "the play stopped with the level, not after the 600 s wait";
}

TEST_F(HeadlessRunnerTest, ADataFolderThatCannotBeMadeIsOneLineAndThePlayGoesOn) {
    HeadlessRunner::Options options;
    options.script = dir_.Write("script.json", R"({"start": "game", "prefs": {"Level": 3}, "steps": [{"wait": 0.5}]})");
    options.trace = tracePath();
    // The trace lies outside the blocked folder, so it can still be written and read. Unlike a
    // trace that cannot be made, a missing store does not fail the run.
    options.dataDir = dir_.Write("blocker", "") / "data";  // a file where the folder's parent should be
    EXPECT_EQ(HeadlessRunner::Run(options), 0);
    std::vector<std::string> errors;
    for (const auto& l : LinesOfType(Trace(), "log"))
        if (l["level"] == "error") errors.push_back(l["text"]);
    ASSERT_EQ(errors.size(), 1u) << testing::PrintToString(errors);
    EXPECT_NE(errors[0].find("preferences stay in memory"), std::string::npos) << errors[0];
}

TEST_F(HeadlessRunnerTest, PrefsWrittenByOneRunAreReadByTheNext) {
    const std::string provider = "test: stored level";
    // Adds the stored level to each snapshot while the hook is registered. The default of -1 keeps
    // a missing preference apart from a real level.
    GameHost::AddSnapshotProvider(provider, [](engine::Trace::Json& fields) {
        fields["storedLevel"] = engine::Prefs::GetInt("Level", -1);
    });
    ASSERT_EQ(Run(R"({"start": "game", "prefs": {"Level": 7}, "steps": [{"snapshot": "first"}]})"), 0);
    // This script sets no preferences, so the 7 can only come from the data folder the first run
    // left behind.
    ASSERT_EQ(Run(R"({"start": "game", "steps": [{"snapshot": "second"}]})"), 0);
    GameHost::RemoveHooks(provider);

    EXPECT_EQ(SnapshotLabelled(Trace(), "second")["storedLevel"], 7);
}

TEST_F(HeadlessRunnerTest, CommandLineSeedWinsOverTheScriptSeed) {
    const std::string seeder = "test: seed probe";
    std::vector<std::uint32_t> seeds;
    // The hook holds a reference to the local vector, so it must be removed before the test
    // returns.
    GameHost::AddSeeder(seeder, [&seeds](std::uint32_t seed) { seeds.push_back(seed); });

    HeadlessRunner::Options options;
    options.script = dir_.Write("script.json", R"({"start": "game", "seed": 7, "steps": []})");
    options.dataDir = dataDir();
    EXPECT_EQ(HeadlessRunner::Run(options), 0);
    // Three runs cover the order of choice: the script's 7 alone, then 99 over the script's 7,
    // then neither, which gives kDefaultSeed.
    options.seed = 99;
    EXPECT_EQ(HeadlessRunner::Run(options), 0);
    options.script = dir_.Write("script.json", R"({"start": "game", "steps": []})");
    options.seed.reset();
    EXPECT_EQ(HeadlessRunner::Run(options), 0);
    GameHost::RemoveHooks(seeder);

    EXPECT_EQ(seeds, (std::vector<std::uint32_t>{7, 99, HeadlessRunner::kDefaultSeed}));
}

}  // namespace
}  // namespace headless_runner_test
