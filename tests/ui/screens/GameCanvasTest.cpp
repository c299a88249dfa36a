/*
 * Clicks the HUD's buttons and checks what reaches the game side, recorded in `game.calls`,
 * together with the stored boosters, the labels and the toasts. Booster clicks carry the main
 * rule: with none stored the purchase popup is asked for, otherwise one is used up, unless the
 * game refuses it. The other tests cover the level label, the current screen name and a HUD with
 * no game bound.
 */
#include <optional>

#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "ui/kit/GameScreen.h"
#include "ui/kit/PopupText.h"
#include "ui/screens/HudTestScene.h"

namespace game_canvas_test {
namespace {

class GameCanvasTest : public HudTestScene {};

struct BoosterClickCase {
    const char* name;
    const char* button;
    ResourceType type;
    int stored;
    bool vipAnswer;
    int storedAfter;
    std::vector<std::string> calls;
    bool busyToast;
};

TEST_F(GameCanvasTest, BoosterButtonUsesAStoredBoosterOrOpensItsPurchasePopup) {
    const std::string bar = "Boosters/";
    // A VIP booster is paid for only if the game accepts it: with 2 stored and the slot free 1
    // remains, while with the slot busy CallVip is still asked but 2 remain and the toast appears.
    const BoosterClickCase cases[] = {
        {"sort, none stored", "OnClickSortBooster", ResourceType::SortBooster, 0, true, 0, {"PopupSort"}, false},
        {"sort, two stored", "OnClickSortBooster", ResourceType::SortBooster, 2, true, 1,
         {"CountSortBoosterUsed", "SortPassenger"}, false},
        {"shuffle, none stored", "OnClickShuffleBooster", ResourceType::ShuffleBooster, 0, true, 0, {"PopupShuffle"}, false},
        {"shuffle, two stored", "OnClickShuffleBooster", ResourceType::ShuffleBooster, 2, true, 1, {"ShuffleBus"}, false},
        {"vip, none stored", "OnClickVipParking", ResourceType::VipBooster, 0, true, 0, {"PopupVipParking"}, false},
        {"vip, slot free", "OnClickVipParking", ResourceType::VipBooster, 2, true, 1, {"CallVip"}, false},
        {"vip, slot busy", "OnClickVipParking", ResourceType::VipBooster, 2, false, 2, {"CallVip"}, true},
    };
    GameCanvas* hud = ShowHud();
    ASSERT_NE(hud, nullptr);
    for (const BoosterClickCase& c : cases) {
        SCOPED_TRACE(c.name);
        SystemData::SetTotalResource(c.type, c.stored);
        // One HUD and one recorder serve all the cases, so the calls and trace lines of the
        // previous click have to be cleared.
        game.calls.clear();
        game.vipAnswer = c.vipAnswer;
        trace_.clear();

        Click(hud, bar + c.button);
        EXPECT_EQ(SystemData::GetTotalResource(c.type, 0), c.storedAfter);
        EXPECT_EQ(game.calls, c.calls);
        EXPECT_EQ(TraceOf("toast", "text"),
                  c.busyToast ? std::vector<std::string>{"Vip Slot is working!"} : std::vector<std::string>{});
        if (c.storedAfter != 0) {
            EXPECT_EQ(Label(hud, bar + c.button + "/CountBadge/Count"), std::to_string(c.storedAfter));
        }
        Run(3.0);  // let any toast go
    }
}

TEST_F(GameCanvasTest, SettingAndReplayOpenTheirPopups) {
    GameCanvas* hud = ShowHud();
    Click(hud, "TopBar/OnClickSetting");
    Click(hud, "TopBar/OnClickReplay");
    EXPECT_EQ(game.calls, (std::vector<std::string>{"PopupSetting", "PopupReplay"}));
}

TEST_F(GameCanvasTest, LevelLabelShowsThePlaysLevelOrElseTheStoredOne) {
    struct Case {
        std::optional<int> playLevel;
        const char* label;
    };
    // Level 31 is stored; a running play's own number wins over it.
    for (const Case& c : {Case{std::nullopt, "LEVEL 31"}, Case{7, "LEVEL 7"}, Case{45, "LEVEL 45"}}) {
        SCOPED_TRACE(c.label);
        // Stored anew for each case. Without a play level the label falls back to 31; with 7 or 45
        // the play's number is used, whether lower or higher than the stored one.
        SystemData::SetLevel(31);
        game.playLevel = c.playLevel;
        GameCanvas* hud = ShowHud();
        EXPECT_EQ(hud->textLevelUI->text(), c.label);
    }
}

TEST_F(GameCanvasTest, CreatingTheHudPutsThePlayerInTheGameScreen) {
    // Set to another screen first, so that the Game value checked below must come from creating
    // the HUD.
    GameScreen::nameScreen = NameScreen::Loading;
    ShowHud();
    EXPECT_EQ(GameScreen::nameScreen, NameScreen::Game);
}

TEST_F(GameCanvasTest, BoosterClickWithNoGameBoundChangesNothing) {
    GameCanvas* hud = ShowHud();
    // The HUD is already up when the game goes away. The click must then spend nothing, so both
    // boosters stay in store.
    PlayActions::Uninstall(&game);
    SystemData::SetCountSortBooster(2);
    Click(hud, "Boosters/OnClickSortBooster");
    EXPECT_EQ(SystemData::CountSortBooster(), 2);
}

}  // namespace
}  // namespace game_canvas_test
