/*
 * Checks that the HUD's coin label follows the stored amount while shown, and reads it afresh on
 * the next showing after a change made while hidden.
 */
#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "ui/screens/HudTestScene.h"

namespace coin_panel_test {
namespace {

class CoinPanelTest : public HudTestScene {};

TEST_F(CoinPanelTest, LabelFollowsEveryCoinChangeWhileShown) {
    SystemData::SetCoin(40);
    GameCanvas* hud = ShowHud();
    const std::string label = "TopBar/Coins/CoinText";
    EXPECT_EQ(Label(hud, label), "40");
    // Runs through 47, 54, 61, 68, 75, 82 and 89, checking the label after each step without
    // advancing the scene, so the update has to be immediate.
    for (int coins = 47; coins <= 90; coins += 7) {  // a payout credited share by share
        SystemData::SetCoin(coins);
        EXPECT_EQ(Label(hud, label), std::to_string(coins));
    }
}

TEST_F(CoinPanelTest, HiddenCounterStopsListeningAndRefreshesWhenShownAgain) {
    GameCanvas* hud = ShowHud();
    const std::string label = "TopBar/Coins/CoinText";
    hud->Close();
    Run(0.3);
    SystemData::SetCoin(900);
    EXPECT_EQ(Label(hud, label), "0") << "no listener while hidden";
    hud->Show();
    EXPECT_EQ(Label(hud, label), "900");
}

}  // namespace
}  // namespace coin_panel_test
