#pragma once
// What the screens ask of the running play: the HUD's booster and popup
// buttons, and the result and booster popups' continue, replay and boosters.
// The screens talk to this one seam rather than to GameController and the
// popup classes directly, so they can be built and tested without a level;
// the game scene installs the real one. With none installed an action does
// nothing, with one log line, and the screen goes on.

#include <optional>

class PlayActions {
public:
    virtual ~PlayActions() = default;

    // Booster effects on the running play.
    virtual void SortPassenger() = 0;
    virtual void ShuffleBus() = 0;
    // Whether the VIP slot could be called (false while the helicopter works).
    virtual bool CallVip() = 0;
    // One more sort booster used in this play (the play record's count).
    virtual void CountSortBoosterUsed() = 0;

    // Opens the first locked slot, sorts the queue, counts the revive and
    // shows the HUD again.
    virtual void ContinueGame() = 0;
    // Restarts the level when a play is running; nothing otherwise.
    virtual void ReplayGame() = 0;
    // The play's level number, before levels above 30 are mapped onto the
    // reused layouts; none when the game scene has no controller.
    virtual std::optional<int> PlayLevel() = 0;

    // The popups the HUD opens.
    virtual void ShowPopupSort() = 0;
    virtual void ShowPopupShuffle() = 0;
    virtual void ShowPopupVipParking() = 0;
    virtual void ShowPopupSetting() = 0;
    virtual void ShowPopupReplay() = 0;

    // The installed actions, or null (logged as an error) when none are.
    static PlayActions* Current();
    // The installed actions, or null, without a log line.
    static PlayActions* Installed() { return s_current; }
    static void Install(PlayActions* actions) { s_current = actions; }
    static void Uninstall(const PlayActions* actions) {
        if (s_current == actions) s_current = nullptr;
    }

private:
    static inline PlayActions* s_current = nullptr;
};
