#pragma once
// The replay question from the HUD. Every third replay (counted across plays
// for the life of the popup) goes through the interstitial placement, which
// restarts the level when its advert flow ends, shown or not; the others
// restart at once.

#include "ui/kit/BaseBox.h"

class ShowInterstitialController;

class PopupReplay : public GameDevelopmentKit::Scripts::BaseBox {
public:
    static constexpr int kInterstitialEvery = 3;

    static PopupReplay* Instance();

    ShowInterstitialController* interReplayGame = nullptr;
    int countReplay = 0;

    void OnClickReplay();
    void ReplayGame();
    void OnClickClose() { Close(); }

protected:
    void BindLayout(GameDevelopmentKit::Scripts::LayoutBinding& binding) override;
};
