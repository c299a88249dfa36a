#pragma once
// The base of the popups that sell one thing for coins or a rewarded advert:
// the three boosters and the continue offer. It holds what they share: the
// balance test (a balance below the price toasts "Not enough coin" and
// charges nothing), the charge, and the binding of the coin, advert and close
// buttons. What is bought, and when it is charged, stays with each popup.

#include "ui/kit/BaseBox.h"
#include "ui/kit/LayoutBinding.h"
#include "ui/screens/ShowRewardedController.h"

class OfferPopup : public GameDevelopmentKit::Scripts::BaseBox {
protected:
    // Whether the balance covers `price`; when not, the player is told so.
    static bool HasCoins(int price);
    static void Charge(int price);

    // Binds the coin button and the close button, and, when the layout has
    // one, the advert button with its closed notification. Returns the advert
    // button's placement, or null.
    template <typename Popup>
    ShowRewardedController* BindOffer(GameDevelopmentKit::Scripts::LayoutBinding& b, Popup* popup,
                                      const char* coinOperation, void (Popup::*onCoin)(), const char* adsOperation,
                                      void (Popup::*onAdsClosed)(bool), void (Popup::*onClose)()) {
        auto* reward = b.Get<ShowRewardedController>(adsOperation);
        b.Operation(coinOperation, Action(popup, onCoin));
        b.Operation("OnClickClose", Action(popup, onClose));
        if (!reward) return nullptr;
        b.Operation(adsOperation, Action(reward, &ShowRewardedController::Show));
        reward->OnRewardedAdsClosed().Add({popup, onAdsClosed});
        return reward;
    }
};
