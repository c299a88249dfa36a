#pragma once
// The screens' side of the play's seam: the HUD, the passengers-left panel,
// the result popups and toasts of the game scene, found by name when asked,
// so a popup the scene does not hold is simply not shown.

#include "gameplay/PlayScreens.h"

class GamePlayScreens final : public PlayScreens {
public:
    void ShowHud() override;
    void CloseHud() override;
    void ShowPassengerLeft(int passengerLeft) override;
    void ShowWin() override;
    bool ShowRateThenWin() override;
    void ShowOutOfSpaceThenContinue() override;
    void Toast(std::string_view text) override;

    // The one instance, installed by the game scene.
    static GamePlayScreens& Shared();
    static void Install();
};
