#include "ui/screens/PopupSort.h"

#include "data/SystemData.h"
#include "ui/kit/PopupText.h"
#include "ui/screens/PlayActions.h"
#include "ui/screens/PopupRules.h"
#include "ui/screens/ShowRewardedController.h"

using SDK::Scripts::GameUI::Popup::PopupText;

PopupSort* PopupSort::Instance() {
    ShowRewardedController::RegisterLayoutComponent();
    return InstanceOf<PopupSort>("PopupSort");
}

void PopupSort::BindLayout(GameDevelopmentKit::Scripts::LayoutBinding& b) {
    rewardSort = b.Get<ShowRewardedController>("OnClickSortWithAds");
    b.Operation("OnClickSortWithCoin", Action(this, &PopupSort::OnClickSortWithCoin));
    b.Operation("OnClickClose", Action(this, &PopupSort::OnClickClose));
    if (!rewardSort) return;
    b.Operation("OnClickSortWithAds", Action(rewardSort, &ShowRewardedController::Show));
    rewardSort->OnRewardedAdsClosed().Add({this, &PopupSort::OnCloseSortWithAds});
}

void PopupSort::OnClickSortWithCoin() {
    int coins = SystemData::Coin();
    if (coins < PopupRules::kBoosterPrice) {
        PopupText::Toast(PopupRules::kNotEnoughCoin);
        return;
    }
    SystemData::SetCoin(coins - PopupRules::kBoosterPrice);
    ApplySort();
}

void PopupSort::OnCloseSortWithAds(bool success) {
    if (success) ApplySort();
}

void PopupSort::ApplySort() {
    if (PlayActions* play = PlayActions::Current()) {
        play->SortPassenger();
        play->CountSortBoosterUsed();
    }
    Close();
}
