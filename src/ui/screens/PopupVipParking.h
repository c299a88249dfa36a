#pragma once
// Offers the VIP slot for 900 coins or a rewarded advert. Unlike the other
// boosters the coins are taken only after the slot answered that it could be
// called: while the helicopter is still at work the player keeps the coins
// and hears that the slot is busy.

#include "ui/screens/OfferPopup.h"

class PopupVipParking : public OfferPopup {
public:
    static PopupVipParking* Instance();

    ShowRewardedController* rewardParking = nullptr;

    void OnClickVipParkingWithCoin();
    void OnCloseVipParkingWithAds(bool success);
    void OnClickClose() { Close(); }

protected:
    void BindLayout(GameDevelopmentKit::Scripts::LayoutBinding& binding) override;

private:
    static bool CallVip();
};
