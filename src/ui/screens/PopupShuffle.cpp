#include "ui/screens/PopupShuffle.h"

#include "data/SystemData.h"
#include "ui/kit/PopupText.h"
#include "ui/screens/PlayActions.h"
#include "ui/screens/PopupRules.h"
#include "ui/screens/ShowRewardedController.h"

using SDK::Scripts::GameUI::Popup::PopupText;

PopupShuffle* PopupShuffle::Instance() {
    ShowRewardedController::RegisterLayoutComponent();
    return InstanceOf<PopupShuffle>("PopupShuffle");
}

void PopupShuffle::BindLayout(GameDevelopmentKit::Scripts::LayoutBinding& b) {
    rewardShuffle = b.Get<ShowRewardedController>("OnClickShuffleBusWithAds");
    b.Operation("OnClickShuffleBusWithCoin", Action(this, &PopupShuffle::OnClickShuffleBusWithCoin));
    b.Operation("OnClickClose", Action(this, &PopupShuffle::OnClickClose));
    if (!rewardShuffle) return;
    b.Operation("OnClickShuffleBusWithAds", Action(rewardShuffle, &ShowRewardedController::Show));
    rewardShuffle->OnRewardedAdsClosed().Add({this, &PopupShuffle::OnCloseShuffleBusWithAds});
}

void PopupShuffle::OnClickShuffleBusWithCoin() {
    int coins = SystemData::Coin();
    if (coins >= PopupRules::kBoosterPrice) {
        SystemData::SetCoin(coins - PopupRules::kBoosterPrice);
        ApplyShuffle();
    } else {
        PopupText::Toast(PopupRules::kNotEnoughCoin);
    }
}

void PopupShuffle::OnCloseShuffleBusWithAds(bool success) {
    if (success) ApplyShuffle();
}

void PopupShuffle::ApplyShuffle() {
    if (PlayActions* play = PlayActions::Current()) play->ShuffleBus();
    Close();
}
