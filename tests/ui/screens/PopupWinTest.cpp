/*
 * Tests the win popup from opening to the start of the next level. Opening stores the next level
 * and sets an arrow swinging, whose position picks the advert reward; the plain button, which pays
 * 50, appears later. Either payout flies coins to a counter, blocks input meanwhile, closes the
 * popup and then sends PlayGame. The fixture listens to coin changes, so that each stored total
 * can be compared with the counter shown at that moment.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "data/ScopedResourceListener.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "ui/kit/UIInputGate.h"
#include "ui/screens/PopupTestScene.h"
#include "ui/screens/PopupWin.h"
#include "ui/screens/RewardArrow.h"
#include "ui/screens/ShowRewardedController.h"

namespace popup_win_test {
namespace {

struct ArrowCase {
    float x;
    int payout;
};

// Each band includes its left edge and excludes its right one: 250 for -42 <= x < 43, 200 out to
// -127 and 128, 150 out to -212 and 213, and 100 beyond. The cases sit on each edge and just short
// of it, so 42.99 still pays 250 while 43 pays 200.
TEST(PopupWinPayout, ArrowPositionPicksThePayout) {
    const ArrowCase cases[] = {{-300, 100}, {-212.01f, 100}, {-212, 150}, {-127.01f, 150}, {-127, 200},
                               {-42.01f, 200}, {-42, 250},  {0, 250},     {42.99f, 250},  {43, 200},
                               {127.99f, 200}, {128, 150},  {212.99f, 150}, {213, 100},   {300, 100}};
    for (const ArrowCase& c : cases) EXPECT_EQ(PopupWin::PayoutForArrowX(c.x), c.payout) << "x = " << c.x;
}

class PopupWinTest : public PopupTestScene {
protected:
    PopupWin* OpenWin() { return Open(PopupWin::Instance()); }

    // Every coin total stored from now on, and the popup's counter at each.
    void WatchCoins(PopupWin* win) {
        // Set before the listener is attached, because OnCoins reads the label through this
        // pointer.
        win_ = win;
        coinListener_ = ScopedResourceListener(ResourceType::Coin, {this, &PopupWinTest::OnCoins});
    }
    void TearDown() override {
        // The listener calls back into this fixture and the popup, so it is dropped before the
        // base class clears the store and the scene.
        coinListener_.Reset();
        PopupTestScene::TearDown();
    }
    // Adds to both vectors together, so index i holds a total and the text shown when it was
    // stored.
    void OnCoins() {
        coins.push_back(SystemData::Coin());
        labels.push_back(Label(win_, "CoinCounter/CoinText"));
    }

    PopupWin* win_ = nullptr;
    std::vector<int> coins;
    std::vector<std::string> labels;
    ScopedResourceListener coinListener_;
};

TEST_F(PopupWinTest, OpeningStoresTheNextLevelAtOnceAndCheers) {
    // Opening raises the stored level from 7 to 8, so the title has to use the value from before
    // that change.
    SystemData::SetLevel(7);
    PopupWin* win = PopupWin::Instance();
    ASSERT_NE(win, nullptr);
    win->Show();
    EXPECT_EQ(SystemData::Level(), 8) << "before any button is pressed";
    EXPECT_EQ(Label(win, "panel/titleBar/title"), "LEVEL 7 COMPLETE!") << "names the level just won";
    Run(0.6);
    EXPECT_EQ(TraceOf("sound", "key"), (std::vector<std::string>{"Firework", "LevelComplete"}));
}

TEST_F(PopupWinTest, NextLevelButtonIsInvisibleAndUnpressableForTwoSeconds) {
    PopupWin* win = PopupWin::Instance();
    win->Show();
    // Just short of the two seconds. The next 1.2 s bring the total to 3.1 s, past the hold and
    // the fade to full opacity.
    Run(1.9);
    EXPECT_FALSE(win->nextLevelButton->activeSelf());
    EXPECT_EQ(win->btnNextLevel->alpha(), 0.0f);
    Run(1.2);
    EXPECT_TRUE(win->nextLevelButton->activeSelf());
    EXPECT_EQ(win->btnNextLevel->color(), glm::vec4(1.0f));
}

TEST_F(PopupWinTest, NextLevelCreditsFiftyCoinByCoinThenStartsTheNextLevel) {
    PopupWin* win = OpenWin();
    ASSERT_EQ(win->listCoin.size(), 7u) << "the shipped layout flies seven coins";
    // With the 0.3 s spent in OpenWin this makes 2.3 s, after which the button can be pressed.
    Run(2.0);
    WatchCoins(win);
    Click(win, "panel/NextGame");
    EXPECT_FALSE(GameDevelopmentKit::Scripts::UIInputGate::AcceptsClicks()) << "no taps while coins fly";
    ASSERT_TRUE(scene_.RunUntil([&] { return !Shown(win); }, 10.0));

    EXPECT_EQ(SystemData::Coin(), 50);
    // Seven shares of 7 as each image lands, and the 1 left over at once.
    ASSERT_EQ(coins.size(), 8u);
    std::vector<int> steps;
    // Turns running totals into single payments; the first is measured from the zero balance at
    // the start.
    for (std::size_t i = 0; i < coins.size(); ++i) steps.push_back(coins[i] - (i ? coins[i - 1] : 0));
    std::sort(steps.begin(), steps.end());
    // 50 shared by seven coins is 7 each, 49 in all, with 1 left over. Sorting leaves open when
    // the odd coin arrives among the others.
    EXPECT_EQ(steps, (std::vector<int>{1, 7, 7, 7, 7, 7, 7, 7}));
    for (std::size_t i = 0; i < coins.size(); ++i) EXPECT_EQ(labels[i], std::to_string(coins[i]));
    EXPECT_EQ(Events(), (std::vector<std::string>{"PlayGame"})) << "after the popup has gone";
    EXPECT_TRUE(GameDevelopmentKit::Scripts::UIInputGate::AcceptsClicks());
    // The coin images belong to the reused popup, so they must be hidden again before its next
    // opening.
    for (engine::Image* coin : win->listCoin) EXPECT_FALSE(coin->gameObject().activeSelf());
}

TEST_F(PopupWinTest, ASecondPressDuringThePayoutPaysNothingMore) {
    PopupWin* win = OpenWin();
    Run(2.0);
    // Direct calls go round the input block, so the popup itself has to ignore both the second
    // press and a reward that arrives during the payout.
    win->NextGame();
    win->NextGame();
    win->OnRewardClose(true);
    ASSERT_TRUE(scene_.RunUntil([&] { return !Shown(win); }, 10.0));
    EXPECT_EQ(SystemData::Coin(), 50);
}

TEST_F(PopupWinTest, RewardPaysWhatTheStoppedArrowShows) {
    PopupWin* win = OpenWin();
    // The arrow is stopped so that it can be placed by hand, then enabled again so that LateUpdate
    // works out the reward from that place. At x = -42, the left edge of the middle band, this
    // gives 250.
    win->StopArrow();
    win->arrowRect->SetAnchoredPosition({-42.0f, win->arrowRect->anchoredPosition().y});
    win->arrow->SetEnabled(true);
    win->LateUpdate();  // the end of the frame in which the arrow stood there
    win->StopArrow();
    EXPECT_EQ(win->coinsRreward, 250);
    EXPECT_EQ(Label(win, "panel/textCoinReward"), "+250");

    // An unfinished advert must leave the payout open, so that the completed one below can still
    // pay.
    win->OnRewardClose(false);
    Run(3.0);
    EXPECT_EQ(SystemData::Coin(), 0) << "no reward earned: nothing paid, the popup stays";
    EXPECT_TRUE(Shown(win));

    win->OnRewardClose(true);
    ASSERT_TRUE(scene_.RunUntil([&] { return !Shown(win); }, 10.0));
    EXPECT_EQ(SystemData::Coin(), 250);
}

TEST_F(PopupWinTest, RewardButtonWithoutAnAdvertOpensTheNoVideoNotice) {
    PopupWin* win = OpenWin();
    Click(win, "panel/OnClickReward");
    EXPECT_EQ(PopupsShown().back(), "PopupNoVideoAds");
    EXPECT_TRUE(Shown(win));
    EXPECT_EQ(SystemData::Coin(), 0);
}

TEST_F(PopupWinTest, ArrowSwingsAcrossTheScaleAndIsCentredOnEveryOpening) {
    PopupWin* win = OpenWin();
    std::set<int> seen;
    // Two seconds in steps of one frame, noting the reward after each, so the narrow middle bands
    // are not stepped over. The set must hold all four payouts and nothing else.
    for (int frame = 0; frame < 120; ++frame) {
        Run(1.0 / 60);
        seen.insert(win->coinsRreward);
    }
    EXPECT_EQ(seen, (std::set<int>{100, 150, 200, 250}));
    win->Close();
    Run(0.3);
    win->Show();
    // Read straight after Show(), before a frame can move the arrow away from the centre.
    EXPECT_EQ(win->arrowRect->anchoredPosition().x, 0.0f);
    EXPECT_TRUE(win->arrow->enabled());
}

TEST_F(PopupWinTest, HouseAdvertDrawsNothingUntilAnAdvertArrives) {
    PopupWin* win = OpenWin();
    engine::GameObject* houseAdvert = win->gameObject().FindChild("HouseAdvert");
    ASSERT_NE(houseAdvert, nullptr);
    engine::GameObject* content = houseAdvert->FindChild("content");
    ASSERT_NE(content, nullptr);
    std::vector<engine::Image*> drawn;
    // The search passes over inactive objects, so an inactive content panel yields no images
    // although they exist in the layout.
    houseAdvert->GetComponentsInChildren<engine::Image>(drawn);
    EXPECT_TRUE(drawn.empty()) << "no empty panel while there is no house advert";

    // Activating the panel is the only change between the two searches, so the images found now
    // are those it was hiding.
    content->SetActive(true);  // what an assigned advert does
    houseAdvert->GetComponentsInChildren<engine::Image>(drawn);
    EXPECT_FALSE(drawn.empty()) << "the panel comes with the advert";
}

}  // namespace
}  // namespace popup_win_test
