/*
 * Sells one VIP call by coins or advert, and both ways go through CallVip. The coin path checks
 * the balance, calls the slot, charges and closes, in that order; the advert path calls and
 * closes. A refused call leaves the popup open with a toast.
 */
#include "ui/screens/PopupVipParking.h"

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
    rewardParking = BindOffer(b, this, "OnClickVipParkingWithCoin", &PopupVipParking::OnClickVipParkingWithCoin,
                              "OnClickVipParkingWithAds", &PopupVipParking::OnCloseVipParkingWithAds,
                              &PopupVipParking::OnClickClose);
}

bool PopupVipParking::CallVip() {
    PlayActions* play = PlayActions::Current();
    // No current play counts as a refusal, just like a busy slot.
    return play && play->CallVip();
}

void PopupVipParking::OnClickVipParkingWithCoin() {
    // The balance is checked before the slot is called, so a player short of coins never sets the
    // slot to work.
    if (!HasCoins(PopupRules::kBoosterPrice)) return;
    // Charged only once the slot answered that it could be called.
    if (!CallVip()) {
        PopupText::Toast(PopupRules::kVipSlotBusy);
        return;
    }
    Charge(PopupRules::kBoosterPrice);
    Close();
}

void PopupVipParking::OnCloseVipParkingWithAds(bool success) {
    if (!success) return;
    if (CallVip()) Close();
    else PopupText::Toast(PopupRules::kVipSlotBusy);
}
