#pragma once
// What the HUD asks of the rest of the game: the play's boosters and the
// popups it opens. The HUD talks to this seam rather than to GameController
// and the popup classes directly, so it can be built and tested without a
// running play; the game scene installs the real one (GameCanvas::actions).

class HudActions {
public:
    virtual ~HudActions() = default;

    // Booster effects on the running play.
    virtual void SortPassenger() = 0;
    virtual void ShuffleBus() = 0;
    // Whether the VIP slot could be called (false while the helicopter works).
    virtual bool CallVip() = 0;
    // One more sort booster used in this play (the play record's count).
    virtual void CountSortBoosterUsed() = 0;

    virtual void ShowPopupSort() = 0;
    virtual void ShowPopupShuffle() = 0;
    virtual void ShowPopupVipParking() = 0;
    virtual void ShowPopupSetting() = 0;
    virtual void ShowPopupReplay() = 0;
};
