/*
 * Restarts the level from the replay question. Both routes end in ReplayGame: called directly, or
 * by the interstitial controller through _onFinished once its flow is over.
 */
#include "ui/screens/PopupReplay.h"

#include "ui/screens/PlayActions.h"
#include "ui/screens/ShowInterstitialController.h"

PopupReplay* PopupReplay::Instance() {
    ShowInterstitialController::RegisterLayoutComponent();
    return InstanceOf<PopupReplay>("PopupReplay");
}

void PopupReplay::BindLayout(GameDevelopmentKit::Scripts::LayoutBinding& b) {
    interReplayGame = b.root().GetComponent<ShowInterstitialController>();
    if (!interReplayGame) b.Fail("the root carries no ShowInterstitialController");
    else interReplayGame->_onFinished.Add(Action(this, &PopupReplay::ReplayGame));
    b.Operation("OnClickReplay", Action(this, &PopupReplay::OnClickReplay));
    b.Operation("OnClickClose", Action(this, &PopupReplay::OnClickClose));
}

void PopupReplay::OnClickReplay() {
    Close();
    ++countReplay;
    // Clicks 1 and 2 restart directly and click 3 goes through the controller, then 6, 9 and so
    // on. Without a controller these restart directly too.
    if (countReplay % kInterstitialEvery == 0 && interReplayGame) {
        interReplayGame->Show();
        return;
    }
    ReplayGame();
}

void PopupReplay::ReplayGame() {
    if (PlayActions* play = PlayActions::Current()) play->ReplayGame();
}
