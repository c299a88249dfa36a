/*
 * Sells one sort of the passenger queue and uses it on the spot; the coin and advert routes meet
 * in ApplySort.
 */
#include "ui/screens/PopupSort.h"

#include "ui/screens/PlayActions.h"
#include "ui/screens/PopupRules.h"
#include "ui/screens/ShowRewardedController.h"

PopupSort* PopupSort::Instance() {
    ShowRewardedController::RegisterLayoutComponent();
    return InstanceOf<PopupSort>("PopupSort");
}

void PopupSort::BindLayout(GameDevelopmentKit::Scripts::LayoutBinding& b) {
    rewardSort = BindOffer(b, this, "OnClickSortWithCoin", &PopupSort::OnClickSortWithCoin, "OnClickSortWithAds",
                           &PopupSort::OnCloseSortWithAds, &PopupSort::OnClickClose);
}

void PopupSort::OnClickSortWithCoin() {
    // The test comes before the charge, which would otherwise take 900 from a smaller balance.
    if (!HasCoins(PopupRules::kBoosterPrice)) return;
    Charge(PopupRules::kBoosterPrice);
    ApplySort();
}

void PopupSort::OnCloseSortWithAds(bool success) {
    if (success) ApplySort();
}

void PopupSort::ApplySort() {
    // The use is counted only together with a sort that was passed on to a play.
    if (PlayActions* play = PlayActions::Current()) {
        play->SortPassenger();
        play->CountSortBoosterUsed();
    }
    Close();
}
