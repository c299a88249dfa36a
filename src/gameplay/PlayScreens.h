#pragma once
// What the play shows on the screens above it: the HUD, the passengers-left
// counter, the result popups and toasts. The controller sits below the
// screens, so it reaches them only through this seam; the game scene installs
// the real one (GamePlayScreens). With none installed nothing is shown and
// the play goes on, as in a scene built without its screens.

#include <string_view>

class PlayScreens {
public:
    virtual ~PlayScreens() = default;

    virtual void ShowHud() = 0;
    virtual void CloseHud() = 0;
    virtual void ShowPassengerLeft(int passengerLeft) = 0;
    // The win popup, straight away.
    virtual void ShowWin() = 0;
    // The rate popup, and the win popup once it closes; false (nothing shown)
    // when the scene has no rate popup.
    virtual bool ShowRateThenWin() = 0;
    // The out-of-space notice, and the continue offer once it closes. Asked
    // again before the notice closes, the offer still opens once.
    virtual void ShowOutOfSpaceThenContinue() = 0;
    virtual void Toast(std::string_view text) = 0;

    // The installed screens, or null.
    static PlayScreens* Current() { return s_current; }
    static void Install(PlayScreens* screens) { s_current = screens; }
    static void Uninstall(const PlayScreens* screens) {
        if (s_current == screens) s_current = nullptr;
    }

private:
    static inline PlayScreens* s_current = nullptr;
};
