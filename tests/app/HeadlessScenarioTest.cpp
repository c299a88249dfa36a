// Whole plays of the shipped example scripts (assets/Scripts) through the
// headless runner, judged by their traces: a won level and its payout, a
// level lost for want of space, and progress that survives into the next run.
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "AppTestSupport.h"
#include "app/HeadlessRunner.h"
#include "engine/Prefs.h"

namespace headless_scenario_test {
namespace {

namespace fs = std::filesystem;
using apptest::LinesOfType;
using json = apptest::TraceLine;

const fs::path kScripts = fs::path(CURBSIDE_ASSETS_DIR) / "Scripts";

// One frame of the fixed 1/60 s clock, with room for rounding.
constexpr double kFrame = 1.0 / 60.0 + 1e-6;

struct ScriptRun {
    fs::path script;
    fs::path trace;
    fs::path dataDir;
    std::vector<fs::path> overlays;
};

int RunInProcess(const ScriptRun& run) {
    HeadlessRunner::Options options;
    options.script = run.script;
    options.trace = run.trace;
    options.dataDir = run.dataDir;
    options.assetOverlays = run.overlays;
    return HeadlessRunner::Run(options);
}

// The same run through the program's command line, as a player would start
// it. execv, not a shell, so paths are passed as they are.
int RunProgram(const fs::path& program, const ScriptRun& run) {
    std::vector<std::string> args = {program.string(), "play",     "--headless",        "--script", run.script.string(),
                                     "--trace",        run.trace.string(), "--data-dir", run.dataDir.string()};
    for (const auto& overlay : run.overlays) {
        args.push_back("--assets");
        args.push_back(overlay.string());
    }
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    pid_t child = ::fork();
    if (child < 0) return -1;
    if (child == 0) {
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

std::optional<fs::path> ProgramPath() {
    const char* bin = std::getenv("CURBSIDE_BIN");
    if (!bin || !*bin || !fs::exists(bin)) return std::nullopt;
    return fs::path(bin);
}

std::ptrdiff_t IndexOf(const std::vector<json>& lines, const std::function<bool(const json&)>& match,
                       std::ptrdiff_t from = 0) {
    for (auto i = static_cast<std::size_t>(from); i < lines.size(); ++i)
        if (match(lines[i])) return static_cast<std::ptrdiff_t>(i);
    return -1;
}

auto Popup(const std::string& name, const std::string& action) {
    return [=](const json& l) {
        return l.value("type", "") == "popup" && l.value("name", "") == name && l.value("action", "") == action;
    };
}

auto Analytics(const std::string& name) {
    return [=](const json& l) { return l.value("type", "") == "analytics" && l.value("name", "") == name; };
}

// The value of a named parameter of an analytics line (params are [name, value] pairs).
json Param(const json& line, const std::string& name) {
    for (const auto& pair : line["params"])
        if (pair[0] == name) return pair[1];
    return nullptr;
}

auto LevelStart(int level) {
    return [=](const json& l) { return Analytics("level_start")(l) && Param(l, "level") == level; };
}

std::vector<int> PrefWrites(const std::vector<json>& lines, const std::string& key, std::ptrdiff_t from = 0) {
    std::vector<int> values;
    for (auto i = static_cast<std::size_t>(from); i < lines.size(); ++i)
        if (lines[i].value("type", "") == "pref" && lines[i].value("key", "") == key)
            values.push_back(lines[i]["value"].get<int>());
    return values;
}

json Snapshot(const std::vector<json>& lines, const std::string& label) {
    for (const auto& l : LinesOfType(lines, "snapshot"))
        if (l.value("label", "") == label) return l;
    ADD_FAILURE() << "no snapshot \"" << label << "\"";
    return json::object();
}

class HeadlessScenarioTest : public ::testing::Test {
protected:
    std::vector<json> Play(const std::string& scriptName, std::vector<fs::path> overlays = {}) {
        ScriptRun run{kScripts / scriptName, dir_ / (scriptName + ".trace.jsonl"), dir_ / "data", std::move(overlays)};
        EXPECT_EQ(RunInProcess(run), 0) << scriptName;
        return apptest::ReadTrace(run.trace);
    }

    apptest::ScratchDir dir_;
};

TEST_F(HeadlessScenarioTest, WinningLevelOnePaysFiftyCoinsOneByOneAndStartsLevelTwo) {
    std::vector<json> lines = Play("WinLevel1.json");

    const auto won = IndexOf(lines, Popup("PopupWin", "show"));
    ASSERT_GE(won, 0) << "the win popup was never shown";
    const auto ended = IndexOf(lines, Analytics("level_end"));
    ASSERT_GE(ended, 0);
    EXPECT_EQ(Param(lines[static_cast<std::size_t>(ended)], "level"), 1);
    EXPECT_EQ(Param(lines[static_cast<std::size_t>(ended)], "pass"), "True");

    EXPECT_EQ(PrefWrites(lines, "Level", won), std::vector<int>{2}) << "the win stores the next level once";
    std::vector<int> coinsBefore = PrefWrites(lines, "Resource_Coin");
    coinsBefore.resize(coinsBefore.size() - PrefWrites(lines, "Resource_Coin", won).size());
    EXPECT_EQ(coinsBefore, std::vector<int>{0}) << "only the script's starting value before the win";

    // Credited as the coins land, so the counter climbs in steps to 50.
    std::vector<int> coins = PrefWrites(lines, "Resource_Coin", won);
    ASSERT_GE(coins.size(), 2u) << "the payout arrives in one lump";
    for (std::size_t i = 1; i < coins.size(); ++i) EXPECT_GT(coins[i], coins[i - 1]) << "write " << i;
    EXPECT_EQ(coins.back(), 50);

    const auto fifty = IndexOf(lines, [](const json& l) {
        return l.value("type", "") == "pref" && l.value("key", "") == "Resource_Coin" && l["value"] == 50;
    });
    const auto levelTwo = IndexOf(lines, LevelStart(2));
    ASSERT_GE(levelTwo, 0) << "level 2 never started";
    EXPECT_LT(fifty, levelTwo) << "the next level starts after the payout";
    EXPECT_LT(IndexOf(lines, Popup("PopupWin", "close")), levelTwo);

    json next = Snapshot(lines, "next-level");
    EXPECT_EQ(next["level"], 2);
    EXPECT_EQ(next["coins"], 50);
    EXPECT_EQ(next["play"]["level"], 2);
    EXPECT_EQ(next["play"]["isPlay"], true);
    EXPECT_FALSE(next["vehicles"].empty()) << "level 2's vehicles are in the lot";

    ASSERT_TRUE(engine::Prefs::Open(dir_ / "data"));
    EXPECT_EQ(engine::Prefs::GetInt("Level"), 2);
    EXPECT_EQ(engine::Prefs::GetInt("Resource_Coin"), 50);
    engine::Prefs::Close();
}

// A new player's level 1 shows the pointing hand until the first tap, and
// only once: a second play of the level has none.
TEST_F(HeadlessScenarioTest, TheHandOnLevelOneGoesAtTheFirstTapAndNeverComesBack) {
    auto help = [](const std::vector<json>& lines, const std::string& state) {
        return IndexOf(lines, [&](const json& l) {
            return l.value("type", "") == "help" && l.value("kind", "") == "hand" && l.value("state", "") == state;
        });
    };
    auto snapshot = [](const std::vector<json>& lines, const std::string& name) {
        return IndexOf(lines, [&](const json& l) { return l.value("type", "") == "snapshot" && l.value("label", "") == name; });
    };
    std::vector<json> first = Play("HandOnLevel1.json");
    const auto shown = help(first, "shown"), hidden = help(first, "hidden");
    const auto beforeTap = snapshot(first, "before-tap"), afterTap = snapshot(first, "after-tap");
    ASSERT_GE(shown, 0) << "no hand on a new player's level 1";
    ASSERT_GE(beforeTap, 0);
    EXPECT_LT(shown, beforeTap);
    EXPECT_GT(hidden, beforeTap) << "the hand stays up until the tap";
    EXPECT_LT(hidden, afterTap) << "the tap takes the hand away";

    std::vector<json> second = Play("HandOnLevel1.json");
    EXPECT_GE(snapshot(second, "after-tap"), 0);
    EXPECT_LT(help(second, "shown"), 0) << "the hand is shown once";
}

// Level 8 is a new player's first sight of a garage and (here, with a fresh
// store) of locked slots: one card each, in turn, each gone at a tap and
// never shown again.
TEST_F(HeadlessScenarioTest, HelpCardsNameGaragesAndLockedSlotsOnceEach) {
    auto help = [](const std::vector<json>& lines, const std::string& kind, const std::string& state) {
        return IndexOf(lines, [&](const json& l) {
            return l.value("type", "") == "help" && l.value("kind", "") == kind && l.value("state", "") == state;
        });
    };
    auto snapshot = [](const std::vector<json>& lines, const std::string& name) {
        return IndexOf(lines, [&](const json& l) { return l.value("type", "") == "snapshot" && l.value("label", "") == name; });
    };
    std::vector<json> first = Play("HelpCardsLevel8.json");
    const auto garageShown = help(first, "garage", "shown"), garageHidden = help(first, "garage", "hidden");
    const auto slotShown = help(first, "locked_slot", "shown"), slotHidden = help(first, "locked_slot", "hidden");
    const auto firstCard = snapshot(first, "first-card"), secondCard = snapshot(first, "second-card"),
               noCard = snapshot(first, "no-card");
    ASSERT_GE(garageShown, 0) << "no card for the garage";
    ASSERT_GE(slotShown, 0) << "no card for the locked slots";
    EXPECT_LT(garageShown, firstCard);
    EXPECT_GT(garageHidden, firstCard) << "the card stays up until the tap";
    EXPECT_GT(slotShown, garageHidden) << "one card at a time";
    EXPECT_LT(slotShown, secondCard);
    EXPECT_GT(slotHidden, secondCard);
    EXPECT_LT(slotHidden, noCard);
    EXPECT_LT(help(first, "belt", "shown"), 0) << "level 8 has no belt";

    std::vector<json> second = Play("HelpCardsLevel8.json");
    EXPECT_GE(snapshot(second, "no-card"), 0);
    EXPECT_LT(help(second, "garage", "shown"), 0) << "each card is shown once";
    EXPECT_LT(help(second, "locked_slot", "shown"), 0);
}

TEST_F(HeadlessScenarioTest, FillingEverySlotWithoutAMatchEndsInTheFailedPopup) {
    std::vector<json> lines = Play("LoseOutOfSpace.json", {kScripts / "OutOfSpaceLevel"});

    // The loss is the real one: every open slot holds a vehicle and none of
    // them takes the colour at the head of the queue.
    json full = Snapshot(lines, "out-of-space");
    ASSERT_FALSE(full["slots"].empty());
    for (const auto& slot : full["slots"]) EXPECT_EQ(slot, "occupied");
    ASSERT_FALSE(full["queue"].empty());
    for (const auto& v : full["vehicles"]) {
        if (v["state"] != "in_slot") continue;
        EXPECT_NE(v["color"], full["queue"][0]) << v;
    }
    EXPECT_EQ(full["play"]["isPlay"], true) << "the play is not over while the notice shows";

    const auto notice = IndexOf(lines, Popup("PopupOutOfSpace", "show"));
    const auto noticeGone = IndexOf(lines, Popup("PopupOutOfSpace", "close"));
    ASSERT_GE(notice, 0);
    ASSERT_GE(noticeGone, 0);
    // Asked to close 2.5 s after it appeared; the close line comes at the end
    // of its 0.2 s fade-out.
    const double shown = lines[static_cast<std::size_t>(notice)]["t"].get<double>();
    const double gone = lines[static_cast<std::size_t>(noticeGone)]["t"].get<double>();
    EXPECT_NEAR(gone - shown, 2.5 + 0.2, kFrame);

    const auto offer = IndexOf(lines, Popup("PopupContinue", "show"));
    ASSERT_GE(offer, 0) << "no continue offer";
    EXPECT_GT(offer, noticeGone) << "the offer follows the notice";

    const auto failedPopup = IndexOf(lines, Popup("PopupFailed", "show"), offer);
    const auto failed = IndexOf(lines, Analytics("level_failed"));
    const auto ended = IndexOf(lines, Analytics("level_end"));
    ASSERT_GE(failedPopup, 0) << "giving up shows the failed popup";
    ASSERT_GE(failed, 0);
    ASSERT_GE(ended, 0);
    EXPECT_GT(failed, offer) << "the level fails only when the player gives up";
    EXPECT_LT(failed, ended);
    EXPECT_EQ(Param(lines[static_cast<std::size_t>(failed)], "level"), 1);
    EXPECT_EQ(Param(lines[static_cast<std::size_t>(failed)], "car_left"), 4);
    EXPECT_EQ(Param(lines[static_cast<std::size_t>(ended)], "pass"), "False");

    EXPECT_LT(IndexOf(lines, Popup("PopupWin", "show")), 0);
    json after = Snapshot(lines, "failed");
    EXPECT_EQ(after["play"]["isEndGame"], true);
    EXPECT_EQ(after["play"]["pass"], false);
    EXPECT_EQ(after["level"], 1) << "a lost level is played again";
}

auto Ad(const std::string& format, const std::string& action) {
    return [=](const json& l) {
        return l.value("type", "") == "ad" && l.value("format", "") == format && l.value("action", "") == action;
    };
}

// The continue offer's rewarded advert through the LevelPlay stand-in: a test
// advert watched past its 5 s earns the continue, one closed at 2 s does not
// and the player then gives up. Game time stands still while it shows.
TEST_F(HeadlessScenarioTest, TheContinueAdvertRevivesThePlayOnlyWhenWatchedToTheEnd) {
    struct Case {
        const char* script;
        bool revived;
    };
    for (const Case c : {Case{"ContinueAdvertWatched.json", true}, Case{"ContinueAdvertClosedEarly.json", false}}) {
        SCOPED_TRACE(c.script);
        std::vector<json> lines = Play(c.script, {kScripts / "OutOfSpaceLevel"});
        const auto shown = IndexOf(lines, Popup("TestAdvert", "show"));
        const auto closed = IndexOf(lines, Popup("TestAdvert", "close"));
        ASSERT_GE(shown, 0) << "the rewarded advert was never on screen";
        ASSERT_GT(closed, shown);
        EXPECT_EQ(lines[static_cast<std::size_t>(shown)]["t"], lines[static_cast<std::size_t>(closed)]["t"])
            << "the game is paused while the advert shows";
        const double watched = (lines[static_cast<std::size_t>(closed)]["frame"].get<double>() -
                                lines[static_cast<std::size_t>(shown)]["frame"].get<double>()) / 60.0;
        EXPECT_NEAR(watched, c.revived ? 5.5 : 2.0, 2 * kFrame);

        const auto rewarded = IndexOf(lines, Ad("rewarded", "rewarded"), closed);
        const auto notRewarded = IndexOf(lines, Ad("rewarded", "not_rewarded"), closed);
        const auto offerGone = IndexOf(lines, Popup("PopupContinue", "close"), closed);
        const auto ended = IndexOf(lines, Analytics("level_end"));
        if (c.revived) {
            EXPECT_GE(rewarded, 0);
            EXPECT_LT(notRewarded, 0);
            EXPECT_GE(offerGone, 0) << "the continue closes the offer and play goes on";
            EXPECT_LT(ended, 0);
            EXPECT_EQ(Snapshot(lines, "revived")["play"]["isEndGame"], false);
        } else {
            EXPECT_LT(rewarded, 0);
            EXPECT_GE(notRewarded, 0);
            EXPECT_GE(IndexOf(lines, Popup("PopupFailed", "show"), closed), 0);
            EXPECT_GT(ended, closed) << "the play ends only when the player gives up";
        }
    }
}

TEST_F(HeadlessScenarioTest, ABoosterBoughtWithAnAdvertIsGrantedOnlyAfterTheReward) {
    std::vector<json> lines = Play("BoosterForAdvert.json");
    EXPECT_EQ(Snapshot(lines, "watching")["play"]["totalUsedBoosterSort"], 0) << "4.5 s into the advert: no reward yet";
    EXPECT_EQ(Snapshot(lines, "granted")["play"]["totalUsedBoosterSort"], 1);
    const auto rewarded = IndexOf(lines, Ad("rewarded", "rewarded"));
    ASSERT_GE(rewarded, 0);
    EXPECT_GT(IndexOf(lines, Popup("PopupSort", "close")), rewarded) << "the sort is applied with the reward";
}

// With the network never filling, the rewarded button finds nothing to show,
// and the interstitial load backs off 2, 4, 8 s, as `ad` lines.
TEST_F(HeadlessScenarioTest, ANetworkThatNeverFillsShowsNoVideoAndBacksOff) {
    std::vector<json> lines = Play("NoFillRewarded.json");
    EXPECT_GE(IndexOf(lines, Popup("PopupNoVideoAds", "show")), 0);
    EXPECT_LT(IndexOf(lines, Popup("TestAdvert", "show")), 0);
    std::vector<double> delays;
    for (const auto& line : lines)
        if (Ad("interstitial", "retry")(line)) delays.push_back(line["delay"].get<double>());
    ASSERT_GE(delays.size(), 3u);
    EXPECT_EQ(std::vector<double>(delays.begin(), delays.begin() + 3), (std::vector<double>{2, 4, 8}));
}

// Six replays past the first-open delay: the third meets the interval
// (counted from that first ask) and finds no interstitial, the sixth shows
// one 0.7 s after the ad-break panel comes up, as a test advert.
TEST_F(HeadlessScenarioTest, EveryThirdReplayShowsTheInterstitialAfterTheAdBreakPanel) {
    std::vector<json> lines = Play("ReplayInterstitial.json");
    std::vector<std::ptrdiff_t> asks;
    for (std::ptrdiff_t i = IndexOf(lines, Analytics("will_show_interstitial")); i >= 0;
         i = IndexOf(lines, Analytics("will_show_interstitial"), i + 1))
        asks.push_back(i);
    ASSERT_EQ(asks.size(), 1u) << "only the sixth replay gets as far as asking for an advert";
    const auto shown = IndexOf(lines, Ad("interstitial", "show"));
    ASSERT_GT(shown, asks[0]);
    const double waited = (lines[static_cast<std::size_t>(shown)]["frame"].get<double>() -
                           lines[static_cast<std::size_t>(asks[0])]["frame"].get<double>()) / 60.0;
    EXPECT_NEAR(waited, 0.7, kFrame);
    EXPECT_EQ(lines[static_cast<std::size_t>(shown)].value("placement", ""), "replay_game");
    EXPECT_GT(IndexOf(lines, Popup("TestAdvert", "show")), asks[0]);
    EXPECT_GT(IndexOf(lines, Ad("interstitial", "closed")), shown);
}

// Runs through the game in this process or through the program, so the
// store is known to be read back both by a fresh host and by a new process.
struct Launcher {
    const char* name;
    bool program;
};

// Cases print by name in test lists and failure messages, not as bytes.
void PrintTo(const Launcher& c, std::ostream* os) { *os << c.name; }

class StoredProgress : public ::testing::TestWithParam<Launcher> {
protected:
    int Run(const std::string& scriptName, const fs::path& dataDir, const std::string& traceName) {
        ScriptRun run{kScripts / scriptName, dir_ / traceName, dataDir, {}};
        if (!GetParam().program) return RunInProcess(run);
        return RunProgram(*ProgramPath(), run);
    }
    std::vector<json> Trace(const std::string& traceName) const { return apptest::ReadTrace(dir_ / traceName); }

    apptest::ScratchDir dir_;
};

TEST_P(StoredProgress, LevelAndCoinsWonInOneRunAreReadByTheNext) {
    if (GetParam().program && !ProgramPath()) GTEST_SKIP() << "CURBSIDE_BIN names no program";
    ASSERT_EQ(Run("WinLevel1.json", dir_ / "data", "first.jsonl"), 0);
    ASSERT_EQ(Run("ResumeStoredProgress.json", dir_ / "data", "second.jsonl"), 0);
    // The same script on an empty store: what the run shows without the first one.
    ASSERT_EQ(Run("ResumeStoredProgress.json", dir_ / "fresh", "fresh.jsonl"), 0);

    std::vector<json> second = Trace("second.jsonl");
    json resumed = Snapshot(second, "resumed");
    EXPECT_EQ(resumed["level"], 2);
    EXPECT_EQ(resumed["coins"], 50);
    EXPECT_GE(IndexOf(second, LevelStart(2)), 0) << "the second run starts at the stored level";
    EXPECT_TRUE(PrefWrites(second, "Level").empty()) << "the level was read, not written again";
    EXPECT_TRUE(PrefWrites(second, "Resource_Coin").empty());

    json fresh = Snapshot(Trace("fresh.jsonl"), "resumed");
    EXPECT_EQ(fresh["level"], 1);
    EXPECT_EQ(fresh["coins"], 0);
}

// A store damaged or hand-edited to a Level below 1 plays level 1 and says so
// once; winning it stores level 2. (It used to lay out an empty lot and a
// play that never ended, with exit code 0.)
TEST_P(StoredProgress, AStoredLevelBelowOnePlaysLevelOneAndItsWinStoresLevelTwo) {
    if (GetParam().program && !ProgramPath()) GTEST_SKIP() << "CURBSIDE_BIN names no program";
    // The shipped win of level 1 without its own Level, so the game reads the stored one.
    std::ifstream shipped(kScripts / "WinLevel1.json");
    nlohmann::json script = nlohmann::json::parse(shipped);
    script["prefs"].erase("Level");
    const fs::path scriptFile = dir_ / "win-the-stored-level.json";
    std::ofstream(scriptFile) << script.dump();

    for (const int stored : {0, -5, INT_MIN}) {
        SCOPED_TRACE("stored Level " + std::to_string(stored));
        const fs::path data = dir_ / ("data" + std::to_string(stored));
        ASSERT_TRUE(engine::Prefs::Open(data));
        engine::Prefs::SetInt("Level", stored);
        engine::Prefs::Close();
        const ScriptRun run{scriptFile, dir_ / "stored-level.jsonl", data, {}};
        ASSERT_EQ(GetParam().program ? RunProgram(*ProgramPath(), run) : RunInProcess(run), 0);

        const std::vector<json> lines = Trace("stored-level.jsonl");
        EXPECT_GE(IndexOf(lines, LevelStart(1)), 0);
        EXPECT_GE(IndexOf(lines, Popup("PopupWin", "show")), 0) << "level 1 was played to its win";
        const std::string warning = "the stored Level is " + std::to_string(stored) + ", below 1; playing level 1";
        int warnings = 0;
        for (const auto& l : LinesOfType(lines, "log")) warnings += l.value("text", "") == warning;
        EXPECT_EQ(warnings, 1);
        EXPECT_EQ(PrefWrites(lines, "Level"), std::vector<int>{2});
        EXPECT_EQ(Snapshot(lines, "next-level")["level"], 2);
    }
}

INSTANTIATE_TEST_SUITE_P(Launchers, StoredProgress,
                         ::testing::Values(Launcher{"InProcess", false}, Launcher{"Program", true}),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

}  // namespace
}  // namespace headless_scenario_test
