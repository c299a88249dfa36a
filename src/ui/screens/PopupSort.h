#pragma once
// Offers the sort booster for 900 coins or a rewarded advert and applies it
// at once (a booster bought here is never stored).

#include "ui/screens/OfferPopup.h"

class PopupSort : public OfferPopup {
public:
    static PopupSort* Instance();

    ShowRewardedController* rewardSort = nullptr;

    void OnClickSortWithCoin();
    void OnCloseSortWithAds(bool success);
    void OnClickClose() { Close(); }

protected:
    void BindLayout(GameDevelopmentKit::Scripts::LayoutBinding& binding) override;

private:
    void ApplySort();
};
