/*
 * Plays small levels written by each test from the first move to the popups that follow, so
 * popups, saved progress, coins and level start are checked as one chain. Vehicles are moved and
 * popup buttons pressed directly, while RunUntil advances the game until a popup or level state is
 * reached. The results are read from SystemData and from the fixture's trace, whose order tells
 * what happened first.
 */
#include <gtest/gtest.h>

#include "data/SystemData.h"
#include "engine/ui/Button.h"
#include "gameplay/GamePlayFixture.h"
#include "ui/screens/PopupContinue.h"
#include "ui/screens/PopupWin.h"

namespace popup_flow_test {
namespace {

// The popups on the real game scene: a won level paid out and the next one
// started, a lost one offered a continue and then given up.
class PopupFlowTest : public GamePlayFixture {
protected:
    // Keeps the trace's own order, so two positions in the result can be compared as earlier and
    // later. An entry of the right type without the field adds an empty string.
    std::vector<std::string> Names(const std::string& type, const std::string& field) const {
        std::vector<std::string> out;
        for (const auto& l : trace)
            if (l.value("type", "") == type) out.push_back(l.value(field, ""));
        return out;
    }
    static void Press(GameDevelopmentKit::Scripts::BaseBox* popup, const std::string& path) {
        engine::GameObject* object = popup->gameObject().FindChild(path);
        // A failed ASSERT returns from this helper only; the calling test records the failure and
        // runs on.
        ASSERT_NE(object, nullptr) << path;
        object->GetComponent<engine::Button>()->Press();
    }
};

TEST_F(PopupFlowTest, WinningPaysFiftyStoresTheNextLevelAndStartsIt) {
    for (int level : {1, 2}) {
        WriteLayout(level, 4, 0);
        WriteLevel(level, {{0, 0, 0, -10, 0}}, {0, 0, 0, 0});
    }
    // Starting from zero makes the final total equal to the payout itself.
    SystemData::SetCoin(0);
    StartGame(1);
    Run(1.0);
    Vehicles()[0]->Move();
    ASSERT_TRUE(RunUntil([&] { return PopupWin::Instance()->gameObject().activeSelf(); }, 15.0));
    EXPECT_EQ(SystemData::Level(), 2) << "stored as the popup opens";
    // The button for the next level appears only after a two-second hold, so the press has to
    // wait.
    Run(2.5);
    Press(PopupWin::Instance(), "panel/NextGame");
    ASSERT_TRUE(RunUntil([&] { return play().level == 2 && play().isPlay; }, 10.0));
    EXPECT_EQ(SystemData::Coin(), 50);
    EXPECT_EQ(CountTrace("event", "id", "PlayGame"), 2);
}

TEST_F(PopupFlowTest, OutOfSpaceOffersAContinueAndGivingUpShowsTheFailure) {
    WriteLayout(1, 1, 0);
    WriteLevel(1, {{0, 0, -5, -10, 0}, {1, 0, 5, -10, 0}}, {1, 1, 1, 1, 0, 0, 0, 0});
    StartGame(1);
    Run(1.0);
    VehicleAt(-4, -8)->Move();
    ASSERT_TRUE(RunUntil([&] { return CountTrace("popup", "name", "PopupOutOfSpace") > 0; }, 10.0));
    // The notice stays for 2.5 s, so 2.4 s ends just before it closes; the next wait allows 1 s
    // for the rest.
    Run(2.4);
    EXPECT_EQ(CountTrace("popup", "name", "PopupContinue"), 0) << "the notice is still up";
    ASSERT_TRUE(RunUntil([&] { return PopupContinue::Instance()->gameObject().activeSelf(); }, 1.0));
    Run(0.3);
    Press(PopupContinue::Instance(), "panel/OnClickClose");
    Run(0.5);
    std::vector<std::string> shown;
    // Hide entries are skipped, so the last name is the popup opened most recently.
    for (const auto& l : trace)
        if (l.value("type", "") == "popup" && l.value("action", "") == "show") shown.push_back(l.value("name", ""));
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), "PopupFailed");
    EXPECT_FALSE(PopupContinue::Instance()->gameObject().activeSelf());
    std::vector<std::string> analytics = Names("analytics", "name");
    // Both iterators point into the same vector, so comparing them compares trace order. The
    // checks against end() come first because an absent level_end would otherwise satisfy the
    // comparison.
    auto failed = std::find(analytics.begin(), analytics.end(), "level_failed");
    auto ended = std::find(analytics.begin(), analytics.end(), "level_end");
    ASSERT_NE(failed, analytics.end());
    ASSERT_NE(ended, analytics.end());
    EXPECT_LT(failed, ended);
}

}  // namespace
}  // namespace popup_flow_test
