#pragma once
// Prices and messages shared by the result and booster popups.

struct PopupRules {
    static constexpr int kContinuePrice = 900;
    static constexpr int kBoosterPrice = 900;
    static constexpr const char* kNotEnoughCoin = "Not enough coin";
    static constexpr const char* kVipSlotBusy = "The VIP slot is currently busy.";
};
