/*
 * Sells one shuffle of the buses and uses it on the spot. The coin button and a successful advert
 * meet in ApplyShuffle, which passes the shuffle to the running play and closes the popup.
 */
#include "ui/screens/PopupShuffle.h"

#include "ui/screens/PlayActions.h"
#include "ui/screens/PopupRules.h"
#include "ui/screens/ShowRewardedController.h"

PopupShuffle* PopupShuffle::Instance() {
    ShowRewardedController::RegisterLayoutComponent();
    return InstanceOf<PopupShuffle>("PopupShuffle");
}

void PopupShuffle::BindLayout(GameDevelopmentKit::Scripts::LayoutBinding& b) {
    rewardShuffle = BindOffer(b, this, "OnClickShuffleBusWithCoin", &PopupShuffle::OnClickShuffleBusWithCoin,
                              "OnClickShuffleBusWithAds", &PopupShuffle::OnCloseShuffleBusWithAds,
                              &PopupShuffle::OnClickClose);
}

void PopupShuffle::OnClickShuffleBusWithCoin() {
    // Too few coins leave the popup open, so the advert can still be chosen.
    if (!HasCoins(PopupRules::kBoosterPrice)) return;
    Charge(PopupRules::kBoosterPrice);
    ApplyShuffle();
}

void PopupShuffle::OnCloseShuffleBusWithAds(bool success) {
    // An unsuccessful advert changes nothing and the offer stays up.
    if (success) ApplyShuffle();
}

void PopupShuffle::ApplyShuffle() {
    if (PlayActions* play = PlayActions::Current()) play->ShuffleBus();
    Close();
}
