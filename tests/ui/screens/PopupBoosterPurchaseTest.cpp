/*
 * Runs the same purchase rules over four popups that sell something for 900 coins or for a watched
 * advert. Each case names its popup, its two buttons and the calls the game must receive, and the
 * parameterized tests pay with coins, finish an advert or click with no advert ready. A last
 * fixture covers the one refusal by the game itself, a busy VIP slot, where nothing may be
 * charged.
 */
#include <gtest/gtest.h>

#include <functional>

#include "ui/screens/PopupContinue.h"
#include "ui/screens/PopupShuffle.h"
#include "ui/screens/PopupSort.h"
#include "ui/screens/PopupTestScene.h"
#include "ui/screens/PopupVipParking.h"

namespace popup_booster_purchase_test {
namespace {

struct BoosterCase {
    const char* name;
    // A function and not a pointer, because the table is built before any test has a scene; the
    // popup is fetched only once a test asks for it.
    std::function<GameDevelopmentKit::Scripts::BaseBox*()> instance;
    const char* coinButton;
    const char* adsButton;
    std::vector<std::string> applied;  // what the play is asked for a purchase
    // Calls the popup's own advert-closed handler, with true when the reward was earned, so a test
    // needs no real advert.
    std::function<void(GameDevelopmentKit::Scripts::BaseBox*, bool)> adsClosed;
};

// Cases print by name in test lists and failure messages, not as bytes.
void PrintTo(const BoosterCase& c, std::ostream* os) { *os << c.name; }

// The handler casts to the concrete popup without a check, so `instance` and `adsClosed` of one
// entry must name the same class. `applied` is compared in order: PopupSort sorts first and counts
// the use second.
const BoosterCase kBoosters[] = {
    {"PopupSort", [] { return PopupSort::Instance(); }, "panel/OnClickSortWithCoin", "panel/OnClickSortWithAds",
     {"SortPassenger", "CountSortBoosterUsed"},
     [](auto* p, bool ok) { static_cast<PopupSort*>(p)->OnCloseSortWithAds(ok); }},
    {"PopupShuffle", [] { return PopupShuffle::Instance(); }, "panel/OnClickShuffleBusWithCoin",
     "panel/OnClickShuffleBusWithAds", {"ShuffleBus"},
     [](auto* p, bool ok) { static_cast<PopupShuffle*>(p)->OnCloseShuffleBusWithAds(ok); }},
    {"PopupVipParking", [] { return PopupVipParking::Instance(); }, "panel/OnClickVipParkingWithCoin",
     "panel/OnClickVipParkingWithAds", {"CallVip"},
     [](auto* p, bool ok) { static_cast<PopupVipParking*>(p)->OnCloseVipParkingWithAds(ok); }},
    // The continue offer sells on the same terms.
    {"PopupContinue", [] { return PopupContinue::Instance(); }, "panel/OnClickContinueWithCoin",
     "panel/OnClickContinueWithAds", {"ContinueGame"},
     [](auto* p, bool ok) { static_cast<PopupContinue*>(p)->OnCloseContinueWithAds(ok); }},
};

class BoosterPurchase : public PopupTestScene, public ::testing::WithParamInterface<BoosterCase> {
protected:
    GameDevelopmentKit::Scripts::BaseBox* OpenBooster() { return Open(GetParam().instance()); }
};

TEST_P(BoosterPurchase, EightHundredNinetyNineCoinsBuyNothing) {
    // One coin short of the price. The refusal must show a toast, keep the coins and leave the
    // popup open.
    SystemData::SetCoin(899);
    auto* popup = OpenBooster();
    ASSERT_NE(popup, nullptr);
    Click(popup, GetParam().coinButton);
    EXPECT_EQ(Toasts(), (std::vector<std::string>{"Not enough coin"}));
    EXPECT_EQ(SystemData::Coin(), 899);
    EXPECT_TRUE(play.calls.empty());
    Run(0.3);
    EXPECT_TRUE(Shown(popup));
}

TEST_P(BoosterPurchase, NineHundredCoinsBuyTheBoosterAndApplyItAtOnce) {
    // Exactly the price, so the purchase must go through and leave 0 coins.
    SystemData::SetCoin(900);
    auto* popup = OpenBooster();
    Click(popup, GetParam().coinButton);
    EXPECT_EQ(SystemData::Coin(), 0);
    // Checked before any time passes: the booster takes effect on the click, not when the popup
    // has finished closing.
    EXPECT_EQ(play.calls, GetParam().applied);
    EXPECT_TRUE(Toasts().empty());
    Run(0.3);
    EXPECT_FALSE(Shown(popup));
    EXPECT_EQ(SystemData::CountSortBooster() + SystemData::CountShuffleBooster() + SystemData::CountVipBooster(), 0)
        << "a booster bought here is never stored";
}

TEST_P(BoosterPurchase, AdvertAppliesTheBoosterOnlyWhenTheRewardWasEarned) {
    // Far below the price, so a reward that went through the coin path would be refused; the
    // amount must still be 50 at the end.
    SystemData::SetCoin(50);
    auto* popup = OpenBooster();
    // An advert closed early must leave the popup open, which lets the same popup then take the
    // earned reward.
    GetParam().adsClosed(popup, false);
    Run(0.3);
    EXPECT_TRUE(play.calls.empty());
    EXPECT_TRUE(Shown(popup));
    GetParam().adsClosed(popup, true);
    EXPECT_EQ(play.calls, GetParam().applied);
    EXPECT_EQ(SystemData::Coin(), 50);
    Run(0.3);
    EXPECT_FALSE(Shown(popup));
}

// No advert is ready here, so the click has to lead to the notice without applying anything.
TEST_P(BoosterPurchase, AdvertButtonWithoutAnAdvertOpensTheNoVideoNotice) {
    auto* popup = OpenBooster();
    Click(popup, GetParam().adsButton);
    EXPECT_EQ(PopupsShown().back(), "PopupNoVideoAds");
    EXPECT_TRUE(play.calls.empty());
}

INSTANTIATE_TEST_SUITE_P(Popups, BoosterPurchase, ::testing::ValuesIn(kBoosters),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

class VipWhileTheHelicopterWorks : public PopupTestScene {};

TEST_F(VipWhileTheHelicopterWorks, SlotBusyKeepsTheCoinsAndThePopup) {
    play.vipAnswer = false;
    SystemData::SetCoin(900);
    PopupVipParking* popup = Open(PopupVipParking::Instance());
    Click(popup, "panel/OnClickVipParkingWithCoin");
    EXPECT_EQ(SystemData::Coin(), 900);
    // The advert path meets the same refusal, so the toast appears a second time and the popup
    // stays open for another try.
    popup->OnCloseVipParkingWithAds(true);
    EXPECT_EQ(Toasts(), (std::vector<std::string>{"The VIP slot is currently busy.", "The VIP slot is currently busy."}));
    Run(0.3);
    EXPECT_TRUE(Shown(popup));
}

}  // namespace
}  // namespace popup_booster_purchase_test
