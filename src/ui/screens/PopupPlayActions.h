#pragma once
// What the result and booster popups ask of the running play: continue,
// replay, the three boosters, and the play record's booster count. The
// popups talk to this seam rather than to GameController itself, so they
// can be built and tested without a level; the game scene installs the real
// one. With none installed an action does nothing, with one error line, and
// the popup goes on.

class PopupPlayActions {
public:
    virtual ~PopupPlayActions() = default;

    // Opens the first locked slot, sorts the queue, counts the revive and
    // shows the HUD again.
    virtual void ContinueGame() = 0;
    // Restarts the level when a play is running; nothing otherwise.
    virtual void ReplayGame() = 0;
    virtual void SortPassenger() = 0;
    virtual void ShuffleBus() = 0;
    // Whether the VIP slot could be called (false while the helicopter works).
    virtual bool CallVip() = 0;
    // One more sort booster used in this play.
    virtual void CountSortBoosterUsed() = 0;

    // The installed actions, or null (logged) when none are.
    static PopupPlayActions* Current();
    static void Install(PopupPlayActions* actions) { s_current = actions; }
    static void Uninstall(const PopupPlayActions* actions) {
        if (s_current == actions) s_current = nullptr;
    }

private:
    static inline PopupPlayActions* s_current = nullptr;
};
