#pragma once
// The popups' actions on the real play: forwards to GameController::Instance.
// The game scene makes one and installs it (PopupPlayActions::Install); with
// no controller alive an action does nothing.

#include "ui/screens/PopupPlayActions.h"

class GameControllerPlayActions final : public PopupPlayActions {
public:
    void ContinueGame() override;
    void ReplayGame() override;
    void SortPassenger() override;
    void ShuffleBus() override;
    bool CallVip() override;
    void CountSortBoosterUsed() override;
};
