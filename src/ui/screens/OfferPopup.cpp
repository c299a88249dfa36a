/*
 * Tests and takes coins from the stored balance; Charge itself tests nothing, so callers must ask
 * HasCoins first.
 */
#include "ui/screens/OfferPopup.h"

#include "data/SystemData.h"
#include "ui/kit/PopupText.h"
#include "ui/screens/PopupRules.h"

bool OfferPopup::HasCoins(int price) {
    if (SystemData::Coin() >= price) return true;
    SDK::Scripts::GameUI::Popup::PopupText::Toast(PopupRules::kNotEnoughCoin);
    return false;
}

void OfferPopup::Charge(int price) { SystemData::SetCoin(SystemData::Coin() - price); }
