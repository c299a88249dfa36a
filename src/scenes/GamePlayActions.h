#pragma once
// The game's side of the two seams its screens talk through: the HUD's
// booster and popup buttons, and the result and booster popups' play actions.
// Both go to the running play's controller and the game's own popups.

#include "ui/screens/HudActions.h"
#include "ui/screens/PopupPlayActions.h"

class GamePlayActions final : public HudActions, public PopupPlayActions {
public:
    void SortPassenger() override;
    void ShuffleBus() override;
    bool CallVip() override;
    void CountSortBoosterUsed() override;
    void ContinueGame() override;
    void ReplayGame() override;

    void ShowPopupSort() override;
    void ShowPopupShuffle() override;
    void ShowPopupVipParking() override;
    void ShowPopupSetting() override;
    void ShowPopupReplay() override;

    // The one instance, installed into both seams by the game scene.
    static GamePlayActions& Shared();
    static void InstallEverywhere();
};
