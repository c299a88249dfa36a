#pragma once
// The in-game HUD: level label, coin counter, the three booster buttons and
// the settings and replay buttons. A booster button uses a stored booster
// when there is one and otherwise opens that booster's purchase popup.
// Creating the HUD marks the player as in the game for analytics.

#include "ui/kit/BaseBox.h"

namespace engine {
class Text;
}
class PlayActions;

class GameCanvas : public GameDevelopmentKit::Scripts::BaseBox {
public:
    static constexpr const char* kVipBusyToast = "Vip Slot is working!";

    static GameCanvas* Instance();

    engine::Text* textLevelUI = nullptr;

    void Awake() override;
    void Show() override;

    void OnClickSortBooster();
    void OnClickShuffleBooster();
    void OnClickVipParking();
    void OnClickSetting();
    void OnClickReplay();

protected:
    void BindLayout(GameDevelopmentKit::Scripts::LayoutBinding& binding) override;

private:
    // The installed play actions; null leaves the buttons inert (logged).
    static PlayActions* Actions();
};
