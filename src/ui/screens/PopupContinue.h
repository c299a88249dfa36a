#pragma once
// The continue offer after the lot ran out of space: continue for 900 coins
// or for a rewarded advert (any number of times in one play), or give up,
// which ends the play and shows the failure popup.

#include "ui/screens/OfferPopup.h"

class PopupContinue : public OfferPopup {
public:
    static PopupContinue* Instance();

    ShowRewardedController* rewardContinue = nullptr;

    void Show() override;
    void OnClickContinueWithCoin();
    void OnCloseContinueWithAds(bool success);
    void OnClickClose();

protected:
    void BindLayout(GameDevelopmentKit::Scripts::LayoutBinding& binding) override;

private:
    void ContinuePlay();
    void CloseOffer() { Close(); }
};
