#pragma once
// The game's side of the seam its screens talk through: the HUD's booster
// and popup buttons, and the result and booster popups' play actions. They go
// to the running play's controller and the game's own popups.

#include "ui/screens/PlayActions.h"

class GamePlayActions final : public PlayActions {
public:
    void SortPassenger() override;
    void ShuffleBus() override;
    bool CallVip() override;
    void CountSortBoosterUsed() override;
    void ContinueGame() override;
    void ReplayGame() override;
    std::optional<int> PlayLevel() override;

    void ShowPopupSort() override;
    void ShowPopupShuffle() override;
    void ShowPopupVipParking() override;
    void ShowPopupSetting() override;
    void ShowPopupReplay() override;

    // The one instance, installed by the game scene.
    static GamePlayActions& Shared();
    static void Install();
};
