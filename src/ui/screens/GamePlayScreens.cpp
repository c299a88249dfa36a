/*
 * Carries out the play's requests to show the HUD, result popups and toasts. Each screen is looked
 * up at the moment it is needed, and the two chained flows hang the second popup on the closing of
 * the first.
 */
#include "ui/screens/GamePlayScreens.h"

#include <string>

#include "ui/kit/PopupText.h"
#include "ui/screens/GameCanvas.h"
#include "ui/screens/Panel.h"
#include "ui/screens/PopupContinue.h"
#include "ui/screens/PopupOutOfSpace.h"
#include "ui/screens/PopupRate.h"
#include "ui/screens/PopupWin.h"

using GameDevelopmentKit::Scripts::BaseBox;

void GamePlayScreens::ShowHud() {
    if (GameCanvas* hud = GameCanvas::Instance()) hud->Show();
}

void GamePlayScreens::CloseHud() {
    if (GameCanvas* hud = GameCanvas::Instance()) hud->Close();
}

void GamePlayScreens::ShowPassengerLeft(int passengerLeft) { Panel::SetPassengerLeft(passengerLeft); }

void GamePlayScreens::ShowWin() {
    if (PopupWin* win = PopupWin::Instance()) win->Show();
}

// Returns false, with nothing shown, when there is no rate popup, so the caller can tell that no
// win popup will follow from here.
bool GamePlayScreens::ShowRateThenWin() {
    PopupRate* rate = PopupRate::Instance();
    if (!rate) return false;
    // Drops callbacks left from an earlier showing, which would otherwise open the win popup
    // again.
    rate->OnClose.Clear();
    rate->OnCloseWithAction(BaseBox::Action::FromLambda(rate, [] {
        if (PopupWin* win = PopupWin::Instance()) win->Show();
    }));
    rate->Show();
    return true;
}

void GamePlayScreens::ShowOutOfSpaceThenContinue() {
    PopupOutOfSpace* notice = PopupOutOfSpace::Instance();
    if (!notice) return;
    // Replaced, not added to: the fail check may run more than once before
    // the notice closes, and the offer must open once.
    notice->OnClose.Clear();
    notice->OnCloseWithAction(BaseBox::Action::FromLambda(notice, [] {
        if (PopupContinue* offer = PopupContinue::Instance()) offer->Show();
    }));
    notice->Show();
}

void GamePlayScreens::Toast(std::string_view text) {
    SDK::Scripts::GameUI::Popup::PopupText::Toast(std::string(text));
}

GamePlayScreens& GamePlayScreens::Shared() {
    // Made on first use and kept until the program ends, so the pointer handed to
    // PlayScreens::Install stays valid across scenes.
    static GamePlayScreens screens;
    return screens;
}

void GamePlayScreens::Install() { PlayScreens::Install(&Shared()); }
