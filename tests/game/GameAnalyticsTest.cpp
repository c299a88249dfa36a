/*
 * Calls the analytics functions against a Firebase rig and compares the lines that arrive in
 * rig.sent with the expected events and properties. The fixture first runs start-up until the
 * manager reports itself initialized, so calls go out at once. The last test logs before that
 * point instead and checks the order in which the waiting lines are delivered.
 */
#include <gtest/gtest.h>

#include <functional>
#include <locale>

#include "game/GameAnalytics.h"
#include "kit/firebase/FirebaseTestRig.h"

namespace game_analytics_test {
namespace {

using nlohmann::ordered_json;
using testrig::FirebaseRig;

// Analytics that reach the services at once, so each call shows its line.
class GameAnalyticsTest : public ::testing::Test {
protected:
    // Waits for the state rather than for a fixed number of frames. A failed ASSERT in SetUp keeps
    // the test body from running on a manager that never became ready.
    void SetUp() override {
        FirebaseRig::Manager().Initialize(false);
        ASSERT_TRUE(rig.RunUntil([] { return FirebaseRig::Manager().IsInitialized(); }));
    }
    FirebaseRig rig;
};

struct EventCase {
    const char* name;
    std::function<void()> call;
    const char* expectedLine;  // name and params as sent, kinds included
};

// Kinds differ between events and are part of the contract: level_start sends playtime_session as
// the number 95, level_end as the text "300". The duration 143 - 100 arrives as "43", and pass as
// "True" or "False" rather than a JSON boolean.
TEST_F(GameAnalyticsTest, EventsCarryTheirParametersInOrderWithTheirKinds) {
    const EventCase cases[] = {
        {"first start of a level", [] { GameAnalytics::LogLevelStart(4, 95, 0); },
         R"({"name":"level_start","params":[["level",4],["playtime_session",95],["count_level_played",0]]})"},
        // Level 7 started at game time 100.8 s, won at 143.2 s, 300.6 s after start-up, 250 coins.
        {"level won", [] { GameAnalytics::LogLevelEnd(7, 300, 143 - 100, 250, true); },
         R"({"name":"level_end","params":[["level",7],["playtime_session","300"],["duration","43"],["coins",250],["pass","True"]]})"},
        {"level lost", [] { GameAnalytics::LogLevelEnd(9, 61, 20, 0, false); },
         R"({"name":"level_end","params":[["level",9],["playtime_session","61"],["duration","20"],["coins",0],["pass","False"]]})"},
        {"level failed", [] { GameAnalytics::LogLevelFail(12, 1, 2, 3, 4, 5, 17, 6); },
         R"({"name":"level_failed","params":[["level",12],["used_booster_sort",1],["used_booster_shuffle",2],["used_booster_vip_slot",3],["used_reward_slot",4],["count_revive",5],["people_left",17],["car_left",6]]})"},
        {"button", [] { GameAnalytics::LogClickButton("btn_sort", "Game"); },
         R"({"name":"button_click","params":[["name","btn_sort"],["screen_name","Game"]]})"},
        {"earn", [] { GameAnalytics::LogEarnVirtualCurrency("win", 50); },
         R"({"name":"earn_virtual_currency","params":[["from","win"],["value",50]]})"},
        {"spend nothing", [] { GameAnalytics::LogSpendVirtualCurrency("revive", 0); },
         R"({"name":"spend_virtual_currency","params":[["item_name","revive"],["value",0]]})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each row, so that sent[0] belongs to this call and the size check shows that
        // it sent exactly one line.
        rig.sent.clear();
        c.call();
        ASSERT_EQ(rig.sent.size(), 1u);
        // Takes over only the two fields under test, so others in the line don't matter.
        // ordered_json compares object keys in order, hence name before params as in the expected
        // text.
        ordered_json line = {{"name", rig.sent[0]["name"]}, {"params", rig.sent[0]["params"]}};
        EXPECT_EQ(line, ordered_json::parse(c.expectedLine));
    }
}

// Zero is dropped for earning only: the spending row above sends its event with the value 0.
TEST_F(GameAnalyticsTest, EarningZeroSendsNothingWhateverTheSource) {
    for (const char* from : {"win", "", "reward"}) GameAnalytics::LogEarnVirtualCurrency(from, 0);
    EXPECT_TRUE(rig.sent.empty());
}

// One call sends two lines, the event and then the property. In the params the popup name comes
// first, although the screen is the first argument.
TEST_F(GameAnalyticsTest, PopupAppearanceIsFollowedByTheLastScenarioProperty) {
    GameAnalytics::LogPopupAppear("Game", "popup_win");
    ASSERT_EQ(rig.sent.size(), 2u);
    EXPECT_EQ(rig.sent[0]["params"], ordered_json::parse(R"([["name","popup_win"],["screen_name","Game"]])"));
    EXPECT_EQ(rig.sent[1]["type"], "property");
    EXPECT_EQ(rig.sent[1]["name"], "last_scenario");
    EXPECT_EQ(rig.sent[1]["value"], "popup_win");
}

struct PropertyCase {
    std::function<void()> call;
    const char* name;
    const char* value;
};

// The maximum level is sent with one decimal, 15 as "15.0", while coins and plays stay whole
// numbers. Formatting through the global locale set here would give "15,0".
TEST_F(GameAnalyticsTest, PropertiesAreCultureInvariantText) {
    struct Comma : std::numpunct<char> {
        char do_decimal_point() const override { return ','; }
    };
    // The new locale takes ownership of the facet, so nothing deletes it here.
    std::locale previous = std::locale::global(std::locale(std::locale::classic(), new Comma));
    const PropertyCase cases[] = {
        {[] { GameAnalytics::LogFirebaseMaxLevelProperty(15); }, "level_max", "15.0"},
        {[] { GameAnalytics::LogFirebaseMaxLevelProperty(1); }, "level_max", "1.0"},
        {[] { GameAnalytics::LogFirebaseMaxLevelProperty(120); }, "level_max", "120.0"},
        {[] { GameAnalytics::LogFirebaseTotalCoinProperty(1250); }, "total_coins", "1250"},
        {[] { GameAnalytics::LogFirebaseTotalPlaysProperty(3); }, "total_playing", "3"},
    };
    for (const auto& c : cases) {
        rig.sent.clear();
        c.call();
        ASSERT_EQ(rig.sent.size(), 1u);
        EXPECT_EQ(rig.sent[0]["name"], c.name);
        EXPECT_EQ(rig.sent[0]["value"], c.value);
    }
    std::locale::global(previous);
}

// Does without the fixture, because the three calls must come before initialization. They are held
// back and then sent in call order. Index 4 is pass, after level, playtime_session, duration and
// coins.
TEST(GameAnalyticsQueued, ALossLoggedBeforeReadinessArrivesFailureFirst) {
    FirebaseRig rig;
    GameAnalytics::LogLevelFail(3, 0, 0, 0, 0, 0, 5, 2);
    GameAnalytics::LogLevelEnd(3, 40, 30, 100, false);
    GameAnalytics::LogFirebaseMaxLevelProperty(3);
    FirebaseRig::Manager().Initialize(false);
    ASSERT_TRUE(rig.RunUntil([] { return FirebaseRig::Manager().IsInitialized(); }));
    EXPECT_EQ(rig.SentNames(), (std::vector<std::string>{"level_failed", "level_end", "level_max"}));
    EXPECT_EQ(rig.sent[1]["params"][4], ordered_json::parse(R"(["pass","False"])"));
}

}  // namespace
}  // namespace game_analytics_test
