#include "ui/screens/PopupVipParking.h"

#include "data/SystemData.h"
#include "ui/kit/PopupText.h"
#include "ui/screens/PlayActions.h"
#include "ui/screens/PopupRules.h"
#include "ui/screens/ShowRewardedController.h"

using SDK::Scripts::GameUI::Popup::PopupText;

PopupVipParking* PopupVipParking::Instance() {
    ShowRewardedController::RegisterLayoutComponent();
    return InstanceOf<PopupVipParking>("PopupVipParking");
}

void PopupVipParking::BindLayout(GameDevelopmentKit::Scripts::LayoutBinding& b) {
    rewardParking = b.Get<ShowRewardedController>("OnClickVipParkingWithAds");
    b.Operation("OnClickVipParkingWithCoin", Action(this, &PopupVipParking::OnClickVipParkingWithCoin));
    b.Operation("OnClickClose", Action(this, &PopupVipParking::OnClickClose));
    if (!rewardParking) return;
    b.Operation("OnClickVipParkingWithAds", Action(rewardParking, &ShowRewardedController::Show));
    rewardParking->OnRewardedAdsClosed().Add({this, &PopupVipParking::OnCloseVipParkingWithAds});
}

bool PopupVipParking::CallVip() {
    PlayActions* play = PlayActions::Current();
    return play && play->CallVip();
}

void PopupVipParking::OnClickVipParkingWithCoin() {
    int coins = SystemData::Coin();
    if (coins < PopupRules::kBoosterPrice) {
        PopupText::Toast(PopupRules::kNotEnoughCoin);
        return;
    }
    if (!CallVip()) {
        PopupText::Toast(PopupRules::kVipSlotBusy);
        return;
    }
    SystemData::SetCoin(coins - PopupRules::kBoosterPrice);
    Close();
}

void PopupVipParking::OnCloseVipParkingWithAds(bool success) {
    if (!success) return;
    if (CallVip()) Close();
    else PopupText::Toast(PopupRules::kVipSlotBusy);
}
