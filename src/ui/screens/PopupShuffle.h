#pragma once
// Offers the shuffle booster for 900 coins or a rewarded advert and applies
// it at once (a booster bought here is never stored).

#include "ui/screens/OfferPopup.h"

class PopupShuffle : public OfferPopup {
public:
    static PopupShuffle* Instance();

    ShowRewardedController* rewardShuffle = nullptr;

    void OnClickShuffleBusWithCoin();
    void OnCloseShuffleBusWithAds(bool success);
    void OnClickClose() { Close(); }

protected:
    void BindLayout(GameDevelopmentKit::Scripts::LayoutBinding& binding) override;

private:
    void ApplyShuffle();
};
